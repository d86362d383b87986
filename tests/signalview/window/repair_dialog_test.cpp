// The window's Repair action on Qt's offscreen platform: the table of
// candidates, saving the chosen recording, which then opens beside the
// original; nothing to save for a clean recording; closing it ends its SoX.

#include "signalview/window/repair_dialog.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <vector>

#include "signalview/window/signal_view_window.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};
constexpr int kFramesSent = 5;

void WriteWav(const QString& path, bool swapped) {
  ToneSignalOptions options;
  options.repetitions = kFramesSent;
  options.gapBits = 16;
  options.trailingSilence = 0.02;
  if (swapped) std::swap(options.oneFrequency, options.zeroFrequency);
  const std::vector<std::uint8_t> bytes = EncodeWav16(GenerateToneSignal(kFrame, options), 48000);
  std::ofstream(path.toStdString(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The window's dialog once its search has ended.
RepairDialog* SearchedDialog(SignalViewWindow& window) {
  auto* const repair = window.findChild<QPushButton*>(QStringLiteral("repair"));
  if (repair == nullptr || !repair->isEnabled()) return nullptr;
  repair->click();
  auto* const dialog = dynamic_cast<RepairDialog*>(window.findChild<QDialog*>());
  if (dialog == nullptr) return nullptr;
  // The search runs behind a progress bar until the window hears of its end.
  auto* const progress = dialog->findChild<QProgressBar*>();
  if (!dialog->searching() || progress == nullptr || !progress->isVisible()) return nullptr;
  QElapsedTimer timer;
  timer.start();
  while (dialog->searching() && timer.elapsed() < 60000) QTest::qWait(20);
  return dialog->searching() ? nullptr : dialog;
}

}  // namespace

class RepairDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void SavesTheChosenRecordingAndOpensItBeside() {
    QTemporaryDir folder;
    const QString recording = folder.filePath(QStringLiteral("swapped.wav"));
    WriteWav(recording, true);
    SignalViewWindow window(false);
    window.show();
    window.OpenRecording(recording, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window.loading(), 30000);
    QCOMPARE(window.analysis()->frames.size(), std::size_t{0});

    RepairDialog* const dialog = SearchedDialog(window);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->table().contains(QStringLiteral("=>  swapped tones")));
    QVERIFY(dialog->canSave());

    // The recording itself is refused and stays as it was.
    QFile original(recording);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    QVERIFY(!dialog->Save(recording));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);

    const QString target = folder.filePath(QStringLiteral("repaired.wav"));
    QVERIFY(dialog->Save(target));
    QVERIFY(QFile::exists(target));
    SignalViewWindow* repaired = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* const other = dynamic_cast<SignalViewWindow*>(widget);
      if (other != nullptr && other != &window) repaired = other;
    }
    QVERIFY(repaired != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!repaired->loading() && repaired->analysis() != nullptr, 30000);
    QCOMPARE(repaired->analysis()->frames.size(), std::size_t{kFramesSent});
    QVERIFY(repaired->x() >= window.x() + window.width() / 2);  // beside, not over it
    repaired->close();
  }

  // Closing the dialog while SoX makes its readings ends them at once: the
  // window does not wait for them. SoX's stand-in converts without end,
  // noting its process id; a stated rate other than 48000 asks for a
  // reading of its own.
  void ClosingEndsItsSoxAtOnce() {
    QTemporaryDir folder;
    const QString recording = folder.filePath(QStringLiteral("swapped.wav"));
    WriteWav(recording, true);
    const QString sox = folder.filePath(QStringLiteral("sox"));
    const QString pids = folder.filePath(QStringLiteral("pids"));
    {
      QFile script(sox);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write(QStringLiteral("#!/bin/sh\n"
                                  "for argument; do [ \"$argument\" = -n ] && exec " SOX_PATH
                                  " \"$@\"; done\n"
                                  "echo $$ >> '%1'\n"
                                  "exec sleep 600\n")
                       .arg(pids)
                       .toUtf8());
      script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder.path().toUtf8() + ":" + path);
    SampleFile samples;
    QVERIFY(samples.Open(recording.toStdString()));
    Diagnostics diagnostics;
    diagnostics.label = {44100, 1, "16-bit Signed Integer PCM", 16};
    auto* const dialog = new RepairDialog(recording, false, samples, {}, diagnostics, {}, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pids).size() > 0, 30000);
    delete dialog;
    qputenv("PATH", path);
    QFile started(pids);
    QVERIFY(started.open(QIODevice::ReadOnly));
    for (const QByteArray& pid : started.readAll().split('\n')) {
      if (pid.isEmpty()) continue;
      // Ended and waited for: no such process any more.
      QVERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(QString::fromLatin1(pid))));
    }
  }

  void CleanRecordingHasNothingToSave() {
    QTemporaryDir folder;
    const QString recording = folder.filePath(QStringLiteral("clean.wav"));
    WriteWav(recording, false);
    SignalViewWindow window(false);
    window.show();
    window.OpenRecording(recording, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window.loading(), 30000);
    RepairDialog* const dialog = SearchedDialog(window);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->table().contains(QStringLiteral("No candidate gives more END frames")));
    QVERIFY(!dialog->canSave());
  }
};

QTEST_MAIN(RepairDialogTest)
#include "repair_dialog_test.moc"
