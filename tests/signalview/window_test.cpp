// The window on Qt's offscreen platform: the verdict, zoom, pan, the frame
// list, the keys and drops, Open Recent and the remembered size, giving up
// a conversion, staying responsive while SoX describes the file, the
// spectrogram lane, the overview's marks and their contrast, the lanes at
// wide zoom, the eye diagram, the read-out under the pointer, the time
// ticks; the figures' groups; and the --report picture.

#include <signal.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QToolTip>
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

#include "common/text_encoding.h"
#include "signalview/drawing/canvas_qt.h"
#include "signalview/analysis/eye_diagram.h"
#include "signalview/report/report_image.h"
#include "signalview/report/report_sections.h"
#include "signalview/report/report_text.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/signal_view_window.h"
#include "signalview/window/frequency_painter.h"
#include "signalview/window/time_axis.h"
#include "tests/support/open_dialog_answers.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

// The detail view's plot and lanes in a widget's rectangle.
QRect DetailPlot(const QRect& area) {
  return drawing::QtRect(DetailPlotArea(drawing::PixelRectOf(area)));
}
QRect DetailLane(const QRect& area, Lane lane) {
  return drawing::QtRect(LaneRect(DetailPlotArea(drawing::PixelRectOf(area)), lane));
}

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};

void WriteRaw(const QString& path, int repetitions, ToneSignalOptions options = {}) {
  options.repetitions = repetitions;
  options.gapBits = 16;
  options.trailingSilence = 0.02;
  const std::vector<std::uint8_t> bytes = EncodeRawS32(GenerateToneSignal(kFrame, options));
  std::ofstream(path.toStdString(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The contrast of two colours as the web's accessibility rules measure it:
// from 1 (the same) to 21 (black on white).
double Contrast(QRgb a, QRgb b) {
  const auto luminance = [](QRgb c) {
    const auto channel = [](int v) {
      const double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
    // The window's settings (recent files, its size) stay in the test's folder.
    qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toLocal8Bit());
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
    QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("confident"));
    QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("7EAA920123456789AB7E"));
  }

  // A name that is no UTF-8 (Latin-1, from an old archive) opens: the
  // window keeps the name's bytes, given them, or chosen in File, Open,
  // which shows each such byte as U+FFFD. A shown name that two such files
  // share is refused with a message and opens nothing.
  void OpensANameThatIsNoUtf8() {
    QFile three(shortRecording_);
    QVERIFY(three.open(QIODevice::ReadOnly));
    const QByteArray bytes = three.readAll();
    const std::string folder = folder_.path().toStdString() + "/";
    for (const char* name : {"caf\xe9.raw", "x\xe9.raw", "x\xe8.raw"}) {
      std::ofstream(folder + name, std::ios::binary).write(bytes.constData(), bytes.size());
    }
    window_->OpenRecording(QString::fromStdU16String(Utf16(folder + "caf\xe9.raw")), true);
    QTRY_VERIFY(!window_->loading());
    QVERIFY(window_->analysis() != nullptr);
    QCOMPARE(window_->analysis()->frames.size(), std::size_t{3});

    QAction* openRaw = nullptr;
    for (QAction* const item : window_->menuBar()->actions().first()->menu()->actions()) {
      if (item->text() == QStringLiteral("Open &raw samples...")) openRaw = item;
    }
    QVERIFY(openRaw != nullptr);
    window_->OpenRecording(longRecording_, true);
    QTRY_VERIFY(!window_->loading());
    QCOMPARE(AnswerOpenDialog(folder_.filePath(QStringLiteral("caf\uFFFD.raw")),
                              [openRaw] { openRaw->trigger(); }),
             QStringList());
    QTRY_VERIFY(!window_->loading());
    QVERIFY(window_->analysis() != nullptr);
    QCOMPARE(window_->analysis()->frames.size(), std::size_t{3});

    window_->OpenRecording(longRecording_, true);
    QTRY_VERIFY(!window_->loading());
    const QStringList messages = AnswerOpenDialog(
        folder_.filePath(QStringLiteral("x\uFFFD.raw")), [openRaw] { openRaw->trigger(); });
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("stands for 2 files")),
             qPrintable(messages.first()));
    QVERIFY(!window_->loading());
    QCOMPARE(window_->analysis()->frames.size(), std::size_t{40});
    // Qt's own removal of the folder at the end would not find them.
    for (const char* name : {"caf\xe9.raw", "x\xe9.raw", "x\xe8.raw"}) {
      std::remove((folder + name).c_str());
    }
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
    const std::int64_t total = window_->analysis()->sampleCount;
    const auto showing = [&](std::size_t k) {
      const std::int64_t start = frames[k].startSample;
      return window_->view().start < start && start < window_->view().end() &&
             (k == 0 || window_->view().start > frames[k - 1].startSample);
    };
    list->setCurrentItem(list->topLevelItem(5));
    QVERIFY(showing(5));
    list->setFocus();  // the keys act on the views wherever the focus is
    QTest::keyClick(list, Qt::Key_N);
    QVERIFY(showing(6));
    QCOMPARE(list->currentItem(), list->topLevelItem(6));
    QTest::keyClick(window_.get(), Qt::Key_PageDown);
    QVERIFY(showing(7));
    QTest::keyClick(window_.get(), Qt::Key_P);
    QTest::keyClick(window_.get(), Qt::Key_PageUp);
    QVERIFY(showing(5));
    const ViewRange before = window_->view();
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(window_->view().start, before.start + before.span / 10);
    QTest::keyClick(window_.get(), Qt::Key_Left);
    QCOMPARE(window_->view().start, before.start);
    QTest::keyClick(window_.get(), Qt::Key_Plus);
    QVERIFY(window_->view().span < before.span);
    QTest::keyClick(window_.get(), Qt::Key_Minus);
    QTest::keyClick(window_.get(), Qt::Key_Minus);
    QVERIFY(window_->view().span > before.span);
    const std::int64_t span = window_->view().span;
    QTest::keyClick(window_.get(), Qt::Key_End);
    QCOMPARE(window_->view().end(), total);
    QCOMPARE(window_->view().span, span);
    QTest::keyClick(window_.get(), Qt::Key_Home);
    QCOMPARE(window_->view().start, std::int64_t{0});
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(window_->view().span, total);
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
    const QRect lane = DetailLane(window_->detail().rect(), Lane::kSpectrogram);
    const auto brightness = [&](int y) {
      double sum = 0;
      for (int x = lane.left(); x <= lane.right(); ++x) sum += qGray(image.pixel(x, y));
      return sum / lane.width();
    };
    int brightest = lane.top();
    for (int y = lane.top(); y <= lane.bottom(); ++y) {
      if (brightness(y) > brightness(brightest)) brightest = y;
    }
    const double hz = FrequencyAtY(drawing::PixelRectOf(lane), brightest);
    QVERIFY2(hz > 1100 && hz < 1900, qPrintable(QString::number(hz)));
    for (const double quiet : {300.0, 3000.0}) {
      int y = lane.top();
      while (y < lane.bottom() && FrequencyAtY(drawing::PixelRectOf(lane), y) > quiet) ++y;
      QVERIFY(brightness(y) < brightness(brightest) / 2);
    }
  }

  // A hint with a time is marked there over the envelope with its name in
  // words, a burst without a complete frame is red among the frame ticks,
  // a doubtful frame's tick has a colour of its own; a hint about the whole
  // recording and a burst that gave a frame mark nothing. Every mark keeps
  // 4.5:1 against the white beside it.
  void OverviewMarksHintsLostBurstsAndDoubtfulFrames() {
    RecordingAnalysis analysis = *window_->analysis();
    analysis.frames[20].confident = false;
    Diagnostics diagnostics;
    diagnostics.hints = {{"dropout", "A dropout.", 1.5, 1.6, "dropout"}, {"low_snr", "Noise.", -1, -1, "noise"}};
    diagnostics.bursts = {{48000 / 2, 48000 * 3 / 4, false}, {48000 * 2, 48000 * 5 / 2, true}};
    ViewedRecording viewed;
    viewed.analysis = &analysis;
    viewed.diagnostics = &diagnostics;
    viewed.view = ViewRange{0, 4800};  // its mark clear of the places looked at
    QImage image(1200, 130, QImage::Format_RGB32);
    QPainter painter(&image);
    drawing::QtCanvas canvas(painter);
    PaintOverview(canvas, drawing::PixelRectOf(image.rect()), viewed);
    painter.end();
    const QRect plot = drawing::QtRect(OverviewPlotArea(drawing::PixelRectOf(image.rect())));
    const auto xAt = [&](double sample) {
      return static_cast<int>(plot.left() +
                              sample * plot.width() / static_cast<double>(analysis.sampleCount));
    };
    const auto pixelsAt = [&](int x, QRgb colour) {
      int count = 0;
      for (int y = 0; y < image.height(); ++y) count += image.pixel(x, y) == colour;
      return count;
    };
    const QRgb hint = qRgb(0xA0, 0x40, 0x00);
    const QRgb lost = qRgb(0xCC, 0x22, 0x22);
    const QRgb confident = qRgb(0x00, 0x7A, 0x29);
    const QRgb doubtful = qRgb(0x9A, 0x5B, 0x00);
    QVERIFY(pixelsAt(xAt(1.55 * 48000), hint) >= 3);
    QCOMPARE(pixelsAt(xAt(1.0 * 48000), hint), 0);
    QVERIFY(pixelsAt(xAt(0.6 * 48000), lost) >= 5);
    QCOMPARE(pixelsAt(xAt(2.25 * 48000), lost), 0);
    const auto tickAt = [&](std::size_t k, QRgb colour) {
      const int x = xAt(static_cast<double>(analysis.frames[k].startSample));
      return pixelsAt(x, colour) + pixelsAt(x + 1, colour);
    };
    QVERIFY(tickAt(20, doubtful) >= 5);
    QCOMPARE(tickAt(20, confident), 0);
    QVERIFY(tickAt(19, confident) >= 5);
    // The name in words sits in a box of the hint's colour: text and frame
    // of that colour on white, more than a bar alone gives.
    const QString name = QString::fromStdString(HintName(diagnostics.hints[0]));
    QVERIFY(!name.isEmpty());
    const int left = xAt(1.5 * 48000);
    int inBox = 0;
    for (int x = left; x < left + 30; ++x) inBox += pixelsAt(x, hint);
    QVERIFY2(inBox > 30 * 4 + 20, qPrintable(QString::number(inBox)));
    for (const QRgb mark : {hint, lost, confident, doubtful})
      QVERIFY2(Contrast(mark, qRgb(0xFF, 0xFF, 0xFF)) >= 4.5, qPrintable(QString::number(mark, 16)));
    QVERIFY(Contrast(hint, qRgb(0xFF, 0xF1, 0xE0)) >= 4.5);  // on the hint's pale band
  }

  // The verdict leads: a hint's line holds its sentence and where, and its
  // button moves the detail there; a recording without hints gets the calm
  // line with its frame count.
  void VerdictBandLeadsWithTheHints() {
    const auto lines = [&] {
      QStringList texts;
      for (const QLabel* label : window_->findChildren<QLabel*>(QStringLiteral("verdictLine")))
        texts << label->text();
      return texts;
    };
    QCOMPARE(lines(), QStringList{QStringLiteral("<b>40 frames, all confident</b>")});
    ToneSignalOptions noisy;
    noisy.snrDb = 6;
    noisy.leadingSilence = 1.0;
    const QString path = folder_.filePath(QStringLiteral("noisy.raw"));
    WriteRaw(path, 10, noisy);
    window_->OpenRecording(path, true);
    QTRY_VERIFY(!window_->loading());
    const std::vector<Hint>& hints = window_->diagnostics().hints;
    QVERIFY(!hints.empty());
    // The window names what the console names: the same trials of the
    // causes' corrections back the same sentences.
    QProcess console;
    console.start(QStringLiteral(SIGNALVIEW_PATH), {QStringLiteral("--raw"), QStringLiteral("--json"), path});
    QVERIFY(console.waitForFinished(60000));
    const QString json = QString::fromUtf8(console.readAllStandardOutput());
    for (const Hint& hint : hints) {
      QVERIFY2(json.contains(QString::fromStdString(hint.text)), hint.text.c_str());
    }
    const QStringList shown = lines();
    QCOMPARE(shown.size(), static_cast<int>(hints.size()));
    QVERIFY2(shown.front().contains(QString::fromStdString(hints.front().text).toHtmlEscaped()),
             qPrintable(shown.front()));
    int timed = 0;
    for (const Hint& hint : hints) timed += hint.startS >= 0;
    const QList<QPushButton*> buttons =
        window_->findChildren<QPushButton*>(QStringLiteral("verdictShow"));
    QCOMPARE(buttons.size(), timed);
    const auto firstTimed = std::find_if(hints.begin(), hints.end(),
                                         [](const Hint& hint) { return hint.startS >= 0; });
    if (firstTimed != hints.end()) {
      const auto middleS = [&] {
        return (window_->view().start + window_->view().span / 2) / 48000.0;
      };
      window_->ShowWholeRecording();
      buttons.front()->click();
      QVERIFY(window_->view().span < window_->analysis()->sampleCount);
      QVERIFY2(std::abs(middleS() - firstTimed->startS) < 1.5, qPrintable(QString::number(middleS())));
      // H from the recording's start goes to the first hint.
      window_->ShowRange(ViewRange{0, 64});
      QTest::keyClick(window_.get(), Qt::Key_H);
      QVERIFY2(std::abs(middleS() - firstTimed->startS) < 1.5, qPrintable(QString::number(middleS())));
    }
    // At the default size the first view holds the verdict, the overview
    // under it and the detail, whole, under that.
    window_->resize(1200, 860);
    QTRY_COMPARE(window_->size(), QSize(1200, 860));
    const auto top = [&](const char* name) {
      const QWidget* widget = window_->findChild<QWidget*>(QString::fromLatin1(name));
      return widget->mapTo(window_.get(), QPoint(0, 0)).y();
    };
    const QWidget* band = window_->findChild<QWidget*>(QStringLiteral("verdict"));
    QVERIFY(top("verdict") + band->height() <= top("overview"));
    QVERIFY(top("overview") < top("detail"));
    QVERIFY(top("detail") + window_->detail().height() < 860);
    QVERIFY(window_->detail().height() >= 300);
    // The figures follow in their groups.
    const QString figures =
        window_->findChild<QTextEdit*>(QStringLiteral("diagnostics"))->toPlainText();
    int at = -1;
    for (const char* heading : {"Signal", "Tones", "Timing", "Recording", "Frames"}) {
      const int found = figures.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(heading),
                                                           QRegularExpression::MultilineOption));
      QVERIFY2(found > at, heading);
      at = found;
    }
  }

  // Each figure line in exactly one group, in the groups' order; the burst
  // list cut to ten; no "none found" for tones beside decoded frames; the
  // calm line counts doubtful frames; times on a clock in a long recording.
  void FiguresAndVerdictLines() {
    Diagnostics diagnostics;
    diagnostics.durationS = 3600;
    for (int k = 0; k < 12; ++k) diagnostics.bursts.push_back({k * 48000, k * 48000 + 4800, false});
    const std::vector<FigureSection> sections = FigureSections(diagnostics, 3);
    std::vector<std::string> grouped;
    std::vector<std::string> headings;
    for (const FigureSection& section : sections) {
      headings.push_back(section.heading);
      grouped.insert(grouped.end(), section.lines.begin(), section.lines.end());
    }
    QCOMPARE(headings, (std::vector<std::string>{"Signal", "Tones", "Timing", "Recording", "Frames"}));
    std::vector<std::string> all = FigureLines(diagnostics, 3);
    std::sort(all.begin(), all.end());
    std::sort(grouped.begin(), grouped.end());
    QCOMPARE(grouped, all);
    for (const std::string& line : all) {
      if (line.rfind("Bursts of tones:", 0) == 0) {
        QVERIFY2(line.find("0.00-0.10 s") != std::string::npos, line.c_str());
        QVERIFY2(line.find("9.00-9.10 s") != std::string::npos, line.c_str());
        QVERIFY2(line.find("10.00-10.10 s") == std::string::npos, line.c_str());
        QVERIFY2(line.size() > 10 && line.substr(line.size() - 10) == "and 2 more", line.c_str());
      }
      if (line.rfind("Tones:", 0) == 0) QVERIFY2(line.find("none found") == std::string::npos, line.c_str());
    }
    std::vector<Frame> frames(3, Frame{0, {0x7E}, true, true});
    frames[1].confident = false;
    QCOMPARE(VerdictLines(diagnostics, frames).front().text,
             std::string("3 frames, 2 confident, 1 doubtful"));
    diagnostics.hints = {{"dropout", "A dropout.", 1125.5, 1655.8, "silence"},
                         {"wrong_format", "Raw.", -1, -1, "not raw samples"}};
    const std::vector<VerdictLine> lines = VerdictLines(diagnostics, frames);
    QCOMPARE(lines.size(), std::size_t{2});
    QCOMPARE(lines[0].where, std::string("at 18:45.5-27:35.8"));
    QCOMPARE(lines[1].where, std::string("whole recording"));
    QCOMPARE(lines[0].text, std::string("A dropout."));
    QCOMPARE(lines[0].name, std::string("silence"));  // the short name, not the code
  }

  // Over the widest traced stretch the crossings and the bit clock are drawn
  // as their density (the bits as their share of 1s): bars of several
  // heights, not one solid block.
  void DenseLanesShowTheirDensity() {
    window_->ShowRange(ViewRange{0, kWidestTracedSpan});
    const QImage image = window_->detail().grab().toImage();
    for (const Lane lane : {Lane::kMarks, Lane::kBits}) {
      const QRect rect = DetailLane(window_->detail().rect(), lane).adjusted(0, 2, 0, -2);
      // Every second lane is shaded, beginning with the first.
      const QRgb background =
          static_cast<int>(lane) % 2 == 0 ? qRgb(0xF4, 0xF6, 0xF8) : qRgb(0xFF, 0xFF, 0xFF);
      QSet<int> heights;
      int painted = 0;
      for (int x = rect.left(); x <= rect.right(); ++x) {
        int height = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) height += image.pixel(x, y) != background;
        heights.insert(height);
        painted += height;
      }
      const double share = painted / static_cast<double>(rect.width() * rect.height());
      QVERIFY2(heights.size() > 3, LaneName(lane));
      QVERIFY2(share > 0.1 && share < 0.95, qPrintable(QString::number(share)));
    }
  }

  // A lane's name explains it as a tooltip.
  void LaneNamesExplainThemselves() {
    DetailWidget& detail = window_->detail();
    const QRect lane = DetailLane(detail.rect(), Lane::kHeld);
    const QPoint at(20, lane.center().y());
    QHelpEvent help(QEvent::ToolTip, at, detail.mapToGlobal(at));
    QApplication::sendEvent(&detail, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith(QStringLiteral("stretched: each crossing held")),
             qPrintable(QToolTip::text()));
  }

  // The window opens on the same stretch as the report picture, and its eye
  // diagram, over the bits after the frame's sync word, gives the same
  // figure: a clean recording opens nearly fully.
  void EyeIsTheSameInWindowAndReport() {
    const ViewedRecording report = ReportViewed(window_->viewed());
    QCOMPARE(window_->view().start, report.view.start);
    QCOMPARE(window_->view().span, report.view.span);
    QCOMPARE(window_->viewed().chosenFrame, report.chosenFrame);
    const ShownEye inWindow = EyeShown(window_->viewed());
    const ShownEye inReport = EyeShown(report);
    QVERIFY(inWindow.drawn && inReport.drawn);
    QCOMPARE(inWindow.bits.start, inReport.bits.start);
    QCOMPARE(inWindow.bits.span, inReport.bits.span);
    const Frame& first = window_->analysis()->frames.front();
    QVERIFY(inWindow.bits.start > first.startSample + 7 * 40);  // the sync word left out
    const EyeDiagram eye = EyeDiagramOf(*window_->viewed().cache, inWindow.bits);
    QCOMPARE(eye.bits, static_cast<std::int64_t>(first.bytes.size() * 8 - 8));
    QVERIFY2(eye.Opening() > 0.9, qPrintable(QString::number(eye.Opening())));
  }

  // A long recording with a burst amid hiss opens (as its report does) on
  // the first burst of tones, not on the hiss before it, with times on its
  // clock.
  void LongRecordingOpensOnTheFirstBurstOfTones() {
    ToneSignalOptions hiss;
    hiss.snrDb = 25;
    hiss.leadingSilence = 70;
    const QString path = folder_.filePath(QStringLiteral("hiss.raw"));
    WriteRaw(path, 5, hiss);
    window_->OpenRecording(path, true);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->loading(), 30000);
    const Frame& first = window_->analysis()->frames.front();
    QVERIFY(first.startSample > 70 * 48000);
    QVERIFY2(window_->view().start > 69 * 48000 && window_->view().start < first.startSample,
             qPrintable(QString::number(window_->view().start / 48000.0)));
    QVERIFY(window_->view().end() > first.startSample);
    QCOMPARE(window_->viewed().chosenFrame, 0);
  }

  // Open Recent lists the recording opened last first; a new window takes
  // the size the last one closed with.
  void RemembersRecentFilesAndSize() {
    window_->OpenRecording(shortRecording_, true);
    QTRY_VERIFY(!window_->loading());
    auto* const recent = window_->findChild<QMenu*>(QStringLiteral("recent"));
    QVERIFY(recent != nullptr && recent->isEnabled());
    const QList<QAction*> entries = recent->actions();
    QVERIFY(entries.size() >= 2);
    QCOMPARE(entries[0]->text(), QFileInfo(shortRecording_).absoluteFilePath() + " (raw)");
    const auto forty = std::find_if(entries.begin(), entries.end(), [&](QAction* entry) {
      return entry->text().startsWith(QFileInfo(longRecording_).absoluteFilePath());
    });
    QVERIFY(forty != entries.end());
    (*forty)->trigger();
    QTRY_VERIFY(!window_->loading());
    QCOMPARE(window_->analysis()->frames.size(), std::size_t{40});
    window_->resize(1000, 760);
    QTRY_COMPARE(window_->size(), QSize(1000, 760));
    window_->close();
    SignalViewWindow another(true);
    QCOMPARE(another.size(), QSize(1000, 760));
    QSettings(QStringLiteral("beacon-decoder"), QStringLiteral("SignalView"))
        .remove(QStringLiteral("geometry"));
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
    const QRect plot = DetailPlot(detail.rect());
    const QPoint at(plot.center().x(), DetailLane(detail.rect(), static_cast<Lane>(lane)).center().y());
    QMouseEvent move(QEvent::MouseMove, QPointF(at), detail.mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&detail, &move);
    const std::int64_t sample =
        SampleAtX(drawing::PixelRectOf(plot), window_->view(), at.x());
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
    const QRect lane = DetailLane(window_->detail().rect(), Lane::kSamples);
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
    const QRect lane = DetailLane(window_->detail().rect(), Lane::kFrames);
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
    QTest::addColumn<bool>("clock");
    QTest::addColumn<QString>("firstText");
    QTest::newRow("a tenth of a second")
        << 0.0183 << 0.1178 << 0.02 << false << QStringLiteral("0.02 s");
    QTest::newRow("a few samples")
        << 1.00001 << 1.00135 << 0.0002 << false << QStringLiteral("1.0002 s");
    QTest::newRow("a minute") << 0.0 << 60.0 << 10.0 << false << QStringLiteral("0 s");
    QTest::newRow("an hour") << 0.0 << 3600.0 << 600.0 << false << QStringLiteral("0:00");
    QTest::newRow("two hours") << 3000.0 << 7200.0 << 600.0 << false << QStringLiteral("50:00");
    // A long recording's clock at every zoom.
    QTest::newRow("a tenth of a second at 6:40")
        << 400.0183 << 400.1178 << 0.02 << true << QStringLiteral("6:40.02");
    QTest::newRow("seconds after an hour")
        << 3725.2 << 3733.0 << 1.0 << true << QStringLiteral("1:02:06");
  }

  void TimeTicksFallOnRoundTimes() {
    QFETCH(double, first);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(bool, clock);
    QFETCH(QString, firstText);
    const TimeTicks ticks = TimeTicksBetween(first, end, 8);
    QCOMPARE(ticks.step, step);
    QVERIFY(!ticks.seconds.empty() && ticks.seconds.size() <= 8);
    QVERIFY(ticks.seconds.front() >= first && ticks.seconds.front() - step < first);
    QVERIFY(ticks.seconds.back() <= end && ticks.seconds.back() + step > end);
    QCOMPARE(QString::fromStdString(TickText(ticks.seconds.front(), ticks.step, clock)), firstText);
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

  // The picture in the window's regions: the verdict on top with its text,
  // the overview, the detail with the spectrogram lane, the eye beside it,
  // the figures below.
  void ReportIsAPictureOfTheStatedSize() {
    const QString png = folder_.filePath(QStringLiteral("report.png"));
    QProcess program;
    program.start(QStringLiteral(SIGNALVIEW_PATH),
                  {QStringLiteral("--raw"), QStringLiteral("--report"), png, longRecording_});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(kReportWidth, kReportHeight));
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    drawing::QtCanvas canvas(painter);
    const ReportRegions regions =
        ReportLayoutOf(canvas, window_->diagnostics(), window_->analysis()->frames);
    QVERIFY(Colours(image, drawing::QtRect(regions.verdict.adjusted(4, 4, -4, -4))) > 2);
    QVERIFY(Colours(image, drawing::QtRect(regions.overview.adjusted(120, 6, -80, -6))) > 2);
    QVERIFY(Colours(image, drawing::QtRect(regions.detail.adjusted(120, 20, -20, -20))) > 5);
    QVERIFY(Colours(image, drawing::QtRect(regions.figures.adjusted(4, 4, -4, -4))) > 1);
    const QRect lane = DetailLane(drawing::QtRect(regions.detail), Lane::kSpectrogram);
    QVERIFY(Colours(image, lane.adjusted(2, 2, -2, -2)) > 30);
    // The eye diagram: its dark plot, with traces.
    const QRect eye = drawing::QtRect(regions.eye.adjusted(40, 70, -10, -20));
    int dark = 0;
    for (int y = eye.top(); y <= eye.bottom(); ++y) {
      for (int x = eye.left(); x <= eye.right(); ++x) dark += image.pixel(x, y) == qRgb(0x10, 0x14, 0x20);
    }
    QVERIFY(dark > eye.width() * eye.height() / 4);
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
