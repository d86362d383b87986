// The window on Qt's offscreen platform: zoom, pan, the frame list, the
// frame keys and drops, giving up a conversion, staying responsive while
// SoX describes the file, the spectrogram lane, the
// overview's marks, the read-out under the pointer, the time ticks; and the
// --report picture.

#include <signal.h>

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <vector>

#include "signalview/report/report_image.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/signal_view_window.h"
#include "signalview/window/spectrogram_painter.h"
#include "signalview/window/time_axis.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};

void WriteRaw(const QString& path, int repetitions) {
  ToneSignalOptions options;
  options.repetitions = repetitions;
  options.gapBits = 16;
  options.trailingSilence = 0.02;
  const std::vector<std::uint8_t> bytes = EncodeRawS32(GenerateToneSignal(kFrame, options));
  std::ofstream(path.toStdString(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Whether the picture's rectangle holds more than one colour.
int Colours(const QImage& image, const QRect& rect) {
  QSet<QRgb> colours;
  for (int y = rect.top(); y <= rect.bottom(); y += 2) {
    for (int x = rect.left(); x <= rect.right(); x += 2) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

// SoX's stand-in: it writes a few samples to its standard output, notes its
// process id in "pid" beside itself and sleeps far longer than a test waits.
const char kSlowSox[] = R"(#!/bin/sh
head -c 40000 /dev/zero
here=$(dirname "$0")
echo $$ > "$here/pid.part" && mv "$here/pid.part" "$here/pid"
exec sleep 60
)";

// An environment variable set while this lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QByteArray& value)
      : name_(name), previous_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedVariable() {
    if (had_) {
      qputenv(name_, previous_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray previous_;
  bool had_;
};

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    longRecording_ = folder_.filePath(QStringLiteral("forty.raw"));
    shortRecording_ = folder_.filePath(QStringLiteral("three.raw"));
    WriteRaw(longRecording_, 40);
    WriteRaw(shortRecording_, 3);
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("slow-sox")));
    QFile sox(folder_.filePath(QStringLiteral("slow-sox/sox")));
    QVERIFY(sox.open(QIODevice::WriteOnly));
    sox.write(kSlowSox);
    sox.close();
    QVERIFY(sox.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner));
    QFile recording(folder_.filePath(QStringLiteral("slow.wav")));
    QVERIFY(recording.open(QIODevice::WriteOnly));  // the stand-in does not read it
  }

  void init() {
    window_ = std::make_unique<SignalViewWindow>(true);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->OpenRecording(longRecording_, true);
    QTRY_VERIFY(!window_->loading());
    QVERIFY(window_->analysis() != nullptr);
    QCOMPARE(window_->analysis()->frames.size(), std::size_t{40});
  }

  void cleanup() { window_.reset(); }

  void OpensOnTheFirstFrame() {
    const Frame& first = window_->analysis()->frames.front();
    QVERIFY(window_->view().start <= first.startSample);
    QVERIFY(window_->view().end() >=
            first.startSample + static_cast<std::int64_t>(first.bytes.size()) * 8 * 40);
    auto* const list = window_->findChild<QTreeWidget*>(QStringLiteral("frames"));
    QCOMPARE(list->topLevelItemCount(), 40);
    QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("7EAA920123456789AB7E"));
  }

  void WheelZoomsAboutThePointer() {
    DetailWidget& detail = window_->detail();
    const ViewRange before = window_->view();
    const QPoint at(detail.width() / 2, detail.height() / 2);
    QWheelEvent in(at, detail.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&detail, &in);
    const ViewRange zoomed = window_->view();
    QVERIFY(zoomed.span < before.span);
    QVERIFY(zoomed.start > before.start);
    QWheelEvent out(at, detail.mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&detail, &out);
    QVERIFY(window_->view().span > before.span);
  }

  void DragPans() {
    DetailWidget& detail = window_->detail();
    const ViewRange before = window_->view();
    QTest::mousePress(&detail, Qt::LeftButton, Qt::NoModifier, QPoint(600, 200));
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 200), detail.mapToGlobal(QPointF(400, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&detail, &move);
    QTest::mouseRelease(&detail, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    QCOMPARE(window_->view().span, before.span);
    QVERIFY(window_->view().start > before.start);  // dragged left: later samples
  }

  void FrameListAndKeysMoveTheViews() {
    auto* const list = window_->findChild<QTreeWidget*>(QStringLiteral("frames"));
    const std::vector<Frame>& frames = window_->analysis()->frames;
    const auto showing = [&](std::size_t k) {
      const std::int64_t start = frames[k].startSample;
      return window_->view().start < start && start < window_->view().end() &&
             (k == 0 || window_->view().start > frames[k - 1].startSample);
    };
    list->setCurrentItem(list->topLevelItem(5));
    QVERIFY(showing(5));
    QTest::keyClick(window_.get(), Qt::Key_PageDown);
    QVERIFY(showing(6));
    QCOMPARE(list->currentItem(), list->topLevelItem(6));
    QTest::keyClick(window_.get(), Qt::Key_PageUp);
    QTest::keyClick(window_.get(), Qt::Key_PageUp);
    QVERIFY(showing(4));
    QTest::keyClick(window_.get(), Qt::Key_Home);
    QCOMPARE(window_->view().span, window_->analysis()->sampleCount);
  }

  void BothViewsPaintAtEveryWidth() {
    for (const bool whole : {false, true}) {
      if (whole) window_->ShowWholeRecording();  // wider than the traced stretches
      const QImage detail = window_->detail().grab().toImage();
      QVERIFY(Colours(detail, QRect(120, 20, detail.width() - 130, detail.height() / 4)) > 2);
    }
  }

  // Low frequencies at the bottom: the rows between the two tones are the
  // brightest, those at 300 Hz and 3 kHz far darker.
  void SpectrogramLaneShowsTheTonesAtTheirFrequencies() {
    const QImage image = window_->detail().grab().toImage();
    const QRect lane = LaneRect(DetailPlotArea(window_->detail().rect()), Lane::kSpectrogram);
    const auto brightness = [&](int y) {
      double sum = 0;
      for (int x = lane.left(); x <= lane.right(); ++x) sum += qGray(image.pixel(x, y));
      return sum / lane.width();
    };
    int brightest = lane.top();
    for (int y = lane.top(); y <= lane.bottom(); ++y) {
      if (brightness(y) > brightness(brightest)) brightest = y;
    }
    const double hz = FrequencyAtY(lane, brightest);
    QVERIFY2(hz > 1100 && hz < 1900, qPrintable(QString::number(hz)));
    for (const double quiet : {300.0, 3000.0}) {
      int y = lane.top();
      while (y < lane.bottom() && FrequencyAtY(lane, y) > quiet) ++y;
      QVERIFY(brightness(y) < brightness(brightest) / 2);
    }
  }

  // A hint with a time is marked there over the envelope, a burst without
  // a complete frame is red among the frame ticks; a hint about the whole
  // recording and a burst that gave a frame mark nothing.
  void OverviewMarksHintsAndLostBursts() {
    const RecordingAnalysis& analysis = *window_->analysis();
    Diagnostics diagnostics;
    diagnostics.hints = {{"dropout", "A dropout.", 1.5, 1.6, "dropout"}, {"low_snr", "Noise.", -1, -1, "noise"}};
    diagnostics.bursts = {{48000 / 2, 48000 * 3 / 4, false}, {48000 * 2, 48000 * 5 / 2, true}};
    ViewedRecording viewed;
    viewed.analysis = &analysis;
    viewed.diagnostics = &diagnostics;
    viewed.view = ViewRange{0, 4800};  // its mark clear of the places looked at
    QImage image(1200, 130, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintOverview(painter, image.rect(), viewed);
    painter.end();
    const QRect plot = OverviewPlotArea(image.rect());
    const auto pixelsAt = [&](double seconds, QRgb colour) {
      const int x = static_cast<int>(plot.left() + seconds * 48000 * plot.width() /
                                                       static_cast<double>(analysis.sampleCount));
      int count = 0;
      for (int y = 0; y < image.height(); ++y) count += image.pixel(x, y) == colour;
      return count;
    };
    const QRgb hint = qRgb(0xE0, 0x60, 0x00);
    const QRgb lost = qRgb(0xCC, 0x22, 0x22);
    QVERIFY(pixelsAt(1.55, hint) >= 3);
    QCOMPARE(pixelsAt(1.0, hint), 0);
    QVERIFY(pixelsAt(0.6, lost) >= 5);
    QCOMPARE(pixelsAt(2.25, lost), 0);
  }

  // Time and sample under the pointer, and the value of the lane there.
  void ReadOutNamesWhatIsUnderThePointer_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("value");
    const QString number = QStringLiteral("-?[0-9]+");
    QTest::newRow("samples") << static_cast<int>(Lane::kSamples)
                             << QStringLiteral("samples: -?[01][.][0-9]{4} of full scale "
                                               "[(](-inf|-?[0-9.]+) dBFS[)]");
    QTest::newRow("spectrogram") << static_cast<int>(Lane::kSpectrogram)
                                 << QStringLiteral("spectrogram: [0-9]+ Hz: -[0-9.]+ dBFS");
    QTest::newRow("filter level") << static_cast<int>(Lane::kLevel)
                                  << QStringLiteral("filter level: ") + number;
    QTest::newRow("bit clock") << static_cast<int>(Lane::kBits)
                               << QStringLiteral("bit clock: bit [01] [(]number [0-9]+, taken at "
                                                 "sample [0-9]+[)]");
    QTest::newRow("frames") << static_cast<int>(Lane::kFrames)
                            << QStringLiteral("frames: frame 1 [(]10 bytes, END[)]");
  }

  void ReadOutNamesWhatIsUnderThePointer() {
    QFETCH(int, lane);
    QFETCH(QString, value);
    DetailWidget& detail = window_->detail();
    const QRect plot = DetailPlotArea(detail.rect());
    const QPoint at(plot.center().x(), LaneRect(plot, static_cast<Lane>(lane)).center().y());
    QMouseEvent move(QEvent::MouseMove, QPointF(at), detail.mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&detail, &move);
    const std::int64_t sample = SampleAtX(plot, window_->view(), at.x());
    const QString text = window_->findChild<QLabel*>(QStringLiteral("readout"))->text();
    const QRegularExpression expected(
        QStringLiteral("^%1 s, sample %2; %3$")
            .arg(QString::number(static_cast<double>(sample) / 48000.0, 'f', 5).replace('.', "[.]"))
            .arg(sample)
            .arg(value));
    QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
  }

  // The samples lane's axis: with a DC offset of a fifth of full scale and a
  // peak above half of it, the scale is full scale, with its lines at the
  // lane's edges and the DC line a fifth of the way up from the middle.
  void SamplesLaneShowsTheDcLevelAndFullScale() {
    ToneSignalOptions options;
    options.dcOffset = 0.2;
    options.trailingSilence = 0.02;
    const QString path = folder_.filePath(QStringLiteral("dc.raw"));
    const std::vector<std::uint8_t> bytes = EncodeRawS32(GenerateToneSignal(kFrame, options));
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    window_->OpenRecording(path, true);
    QTRY_VERIFY(!window_->loading());
    const QImage image = window_->detail().grab().toImage();
    const QRect lane = LaneRect(DetailPlotArea(window_->detail().rect()), Lane::kSamples);
    const auto share = [&](int y, QRgb colour) {
      int count = 0;
      for (int x = lane.left(); x <= lane.right(); ++x) count += image.pixel(x, y) == colour;
      return static_cast<double>(count) / lane.width();
    };
    const int dcY = static_cast<int>(lane.center().y() - 0.2 * lane.height() / 2.0);
    QVERIFY(std::max({share(dcY - 1, qRgb(0x90, 0x40, 0xC0)), share(dcY, qRgb(0x90, 0x40, 0xC0)),
                      share(dcY + 1, qRgb(0x90, 0x40, 0xC0))}) > 0.2);
    QVERIFY(share(lane.top(), qRgb(0xD0, 0x20, 0x20)) > 0.3);
    QVERIFY(share(lane.bottom(), qRgb(0xD0, 0x20, 0x20)) > 0.3);
  }

  // Byte boxes that begin left of the shown stretch stay out of the lanes'
  // names.
  void ByteBoxesStayInTheirLane() {
    const Frame& first = window_->analysis()->frames.front();
    window_->ShowRange(ViewRange{first.startSample + 3 * 8 * 40 + 100, 2400});
    const QImage image = window_->detail().grab().toImage();
    const QRect lane = LaneRect(DetailPlotArea(window_->detail().rect()), Lane::kFrames);
    int inside = 0;
    int outside = 0;
    for (int y = lane.top(); y <= lane.bottom(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(0xDD, 0xEE, 0xFF)) continue;
        ++(x >= lane.left() ? inside : outside);
      }
    }
    QVERIFY(inside > 100);
    QCOMPARE(outside, 0);
  }

  // Round times, as many as asked for at most, and their texts.
  void TimeTicksFallOnRoundTimes_data() {
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("firstText");
    QTest::newRow("a tenth of a second") << 0.0183 << 0.1178 << 0.02 << QStringLiteral("0.02 s");
    QTest::newRow("a few samples") << 1.00001 << 1.00135 << 0.0002 << QStringLiteral("1.0002 s");
    QTest::newRow("a minute") << 0.0 << 60.0 << 10.0 << QStringLiteral("0 s");
    QTest::newRow("an hour") << 0.0 << 3600.0 << 600.0 << QStringLiteral("0:00");
    QTest::newRow("two hours") << 3000.0 << 7200.0 << 600.0 << QStringLiteral("50:00");
  }

  void TimeTicksFallOnRoundTimes() {
    QFETCH(double, first);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(QString, firstText);
    const TimeTicks ticks = TimeTicksBetween(first, end, 8);
    QCOMPARE(ticks.step, step);
    QVERIFY(!ticks.seconds.empty() && ticks.seconds.size() <= 8);
    QVERIFY(ticks.seconds.front() >= first && ticks.seconds.front() - step < first);
    QVERIFY(ticks.seconds.back() <= end && ticks.seconds.back() + step > end);
    QCOMPARE(TickText(ticks.seconds.front(), ticks.step), firstText);
  }

  void DropOpensTheFirstFile() {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(shortRecording_), QUrl::fromLocalFile(longRecording_)});
    // Onto the detail view, as a user drops it; the window takes it.
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_->detail(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_->detail(), &drop);
    QVERIFY(drop.isAccepted());
    QTRY_VERIFY(!window_->loading());
    QCOMPARE(window_->analysis()->frames.size(), std::size_t{3});
  }

  // Closing the window or opening another recording while SoX converts
  // ends SoX at once and leaves nothing in the temporary folder.
  void GivingUpAConversionEndsSoX_data() {
    QTest::addColumn<bool>("openAnother");
    QTest::newRow("close") << false;
    QTest::newRow("open another") << true;
  }

  void GivingUpAConversionEndsSoX() {
    QFETCH(bool, openAnother);
    const QString pidFile = folder_.filePath(QStringLiteral("slow-sox/pid"));
    QFile::remove(pidFile);
    QTemporaryDir temporary;
    const ScopedVariable temporaryFolder("TMPDIR", temporary.path().toLocal8Bit());
    const ScopedVariable path(
        "PATH", folder_.filePath(QStringLiteral("slow-sox")).toLocal8Bit() + ':' + qgetenv("PATH"));
    window_->OpenRecording(folder_.filePath(QStringLiteral("slow.wav")), false);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
    QFile pidText(pidFile);
    QVERIFY(pidText.open(QIODevice::ReadOnly));
    const pid_t sox = pidText.readAll().trimmed().toInt();
    QVERIFY(sox > 0);
    QVERIFY(window_->loading());

    QElapsedTimer timer;
    timer.start();
    if (openAnother) {
      window_->OpenRecording(shortRecording_, true);
    } else {
      window_->close();
    }
    QVERIFY(timer.elapsed() < 30000);              // the stand-in sleeps for 60 s
    QVERIFY(kill(sox, 0) != 0 && errno == ESRCH);  // ended and waited for
    QVERIFY(QDir(temporary.path()).isEmpty());
    if (openAnother) {
      QTRY_VERIFY(!window_->loading());
      QCOMPARE(window_->analysis()->frames.size(), std::size_t{3});
    } else {
      QVERIFY(!window_->loading());
    }
  }

  // SoX's description of the file (its label) comes after the pass, on the
  // worker: the window keeps handling events while a slow SoX gives it.
  void StaysResponsiveWhileSoxDescribesTheFile() {
    const QString wav = folder_.filePath(QStringLiteral("forty.wav"));
    QCOMPARE(QProcess::execute(QStringLiteral(SOX_PATH),
                               {"-t", "raw", "-r", "48000", "-e", "signed", "-b", "32", "-c", "1",
                                longRecording_, wav}),
             0);
    QTemporaryDir standIn;
    QFile sox(standIn.filePath(QStringLiteral("sox")));
    QVERIFY(sox.open(QIODevice::WriteOnly));
    sox.write(QStringLiteral("#!/bin/sh\ncase \" $* \" in *\" trim 0 0 \"*) sleep 3;; esac\n"
                             "exec '%1' \"$@\"\n")
                  .arg(QStringLiteral(SOX_PATH))
                  .toLocal8Bit());
    sox.close();
    QVERIFY(sox.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner));
    const ScopedVariable path("PATH", standIn.path().toLocal8Bit() + ':' + qgetenv("PATH"));

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      longestGap = std::max(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    ticks.start(20);
    window_->OpenRecording(wav, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->loading(), 30000);
    ticks.stop();
    QCOMPARE(window_->analysis()->frames.size(), std::size_t{40});
    QCOMPARE(window_->diagnostics().label.rate, 48000.0);
    QVERIFY2(longestGap < 1500, qPrintable(QStringLiteral("%1 ms without events").arg(longestGap)));
  }

  void ReportIsAPictureOfTheStatedSize() {
    const QString png = folder_.filePath(QStringLiteral("report.png"));
    QProcess program;
    program.start(QStringLiteral(SIGNALVIEW_PATH),
                  {QStringLiteral("--raw"), QStringLiteral("--report"), png, longRecording_});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(kReportWidth, kReportHeight));
    QVERIFY(Colours(image, QRect(120, 30, 1000, kReportOverviewHeight - 40)) > 2);
    QVERIFY(Colours(image, QRect(120, kReportOverviewHeight + 20, 1000, kReportDetailHeight - 40)) >
            5);
    QVERIFY(Colours(image, QRect(0, kReportOverviewHeight + kReportDetailHeight + 4, 600, 60)) > 1);
    // The spectrogram lane, the second, with the colours of its levels.
    const QRect lane = LaneRect(DetailPlotArea(QRect(0, kReportOverviewHeight, kReportWidth,
                                                     kReportDetailHeight)),
                                Lane::kSpectrogram);
    QVERIFY(Colours(image, lane.adjusted(2, 2, -2, -2)) > 30);
    // The eye diagram at the bottom right: its dark plot, with traces.
    const QRect eye(kReportWidth - kReportEyeWidth + 40, kReportOverviewHeight + kReportDetailHeight + 40,
                    kReportEyeWidth - 50, kReportHeight - kReportOverviewHeight - kReportDetailHeight - 60);
    int dark = 0;
    for (int y = eye.top(); y <= eye.bottom(); ++y) {
      for (int x = eye.left(); x <= eye.right(); ++x) dark += image.pixel(x, y) == qRgb(0x10, 0x14, 0x20);
    }
    QVERIFY(dark > eye.width() * eye.height() / 3);
    QVERIFY(Colours(image, eye) > 10);
  }

  // The report's detail begins at the first burst, even one that gave no
  // frame; without bursts at the first frame.
  void ReportDetailBeginsAtTheFirstBurst() {
    const RecordingAnalysis& analysis = *window_->analysis();
    const Frame& first = analysis.frames.front();
    Diagnostics diagnostics;
    QVERIFY(ReportDetail(analysis, diagnostics).start < first.startSample);
    QVERIFY(ReportDetail(analysis, diagnostics).end() > first.startSample);
    diagnostics.bursts = {{first.startSample / 2, first.startSample - 1000, false},
                          {first.startSample - 400, first.startSample + 4000, true}};
    const ViewRange lost = ReportDetail(analysis, diagnostics);
    QCOMPARE(lost.start, first.startSample / 2 - 8 * 40);
    QVERIFY(lost.span >= 4800);
    diagnostics.bursts.erase(diagnostics.bursts.begin());
    const ViewRange framed = ReportDetail(analysis, diagnostics);
    QCOMPARE(framed.start, first.startSample - 400 - 8 * 40);
    QVERIFY(framed.end() >= AroundFrame(first, analysis.sampleCount).end());
  }

 private:
  QTemporaryDir folder_;
  QString longRecording_;
  QString shortRecording_;
  std::unique_ptr<SignalViewWindow> window_;
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
