#include "signalview/window/listen_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "signalview/drawing/canvas_qt.h"
#include "signalview/listen/unnamed_samples.h"
#include "signalview/report/report_text.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/signal_view_window.h"

namespace {

// A frame is in the list well within 100 ms of its END: the window looks
// this often, and listening hands a frame on in the block that ends it.
constexpr int kTickMs = 40;
constexpr std::int64_t kSecondsShown = 10;
// The lanes are drawn again five times a second.
constexpr int kTicksPerPicture = 5;
constexpr double kMeterFloorDb = -60.0;
constexpr std::chrono::seconds kHintsEvery(3);

// A widget that paints itself with a function: the live window's lanes are
// the normal window's painters over a snapshot of the ring.
class PaintedWidget : public QWidget {
 public:
  PaintedWidget(std::function<void(QPainter&, const QRect&)> paint, int height)
      : paint_(std::move(paint)) {
    setMinimumHeight(height);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter, rect());
  }

 private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

// The overview's picture of the last `span` samples.
// The lane of the last seconds draws its spectra from the samples
// themselves, finer than the waterfall's columns; the minutes need none.
void PaintRing(QPainter& painter, const QRect& area, const LiveView& view, std::int64_t span,
               bool withSamples) {
  LiveView::Snapshot shot = view.Take(span, withSamples);
  if (shot.analysis.sampleCount == 0) {
    drawing::QtCanvas canvas(painter);
    PaintPlaceholder(canvas, drawing::PixelRectOf(area), "waiting for samples");
    return;
  }
  SampleFile samples;
  if (withSamples) UnnamedSampleFile(shot.samples, &samples);
  ViewedRecording viewed;
  viewed.analysis = &shot.analysis;
  viewed.waterfall = &shot.waterfall;
  viewed.samples = &samples;
  viewed.view = ViewRange{0, shot.analysis.sampleCount};
  drawing::QtCanvas canvas(painter);
  PaintOverviewBackground(canvas, drawing::PixelRectOf(area), viewed);
  // Input that never came, across the envelope.
  const drawing::PixelRect plot = OverviewPlotArea(drawing::PixelRectOf(area));
  const double scale = plot.width / static_cast<double>(shot.analysis.sampleCount);
  for (const auto& [at, length] : shot.gaps) {
    const double x = plot.left + scale * static_cast<double>(at);
    painter.fillRect(QRectF(x, plot.top, std::max(2.0, scale * static_cast<double>(length)),
                            plot.height),
                     QColor(200, 40, 40, 120));
  }
}

void PaintMeter(QPainter& painter, const QRect& area, const LiveView::Level& level) {
  painter.fillRect(area, QColor(30, 30, 30));
  const auto x = [&](double db) {
    const double share = std::clamp((db - kMeterFloorDb) / -kMeterFloorDb, 0.0, 1.0);
    return area.left() + static_cast<int>(share * area.width());
  };
  const QRect best(x(kBestPeakLowDb), area.top(), x(kBestPeakHighDb) - x(kBestPeakLowDb),
                   area.height());
  painter.fillRect(best, QColor(40, 90, 40));
  painter.fillRect(QRect(area.left(), area.top() + area.height() / 3, x(level.rmsDb) - area.left(),
                         area.height() / 3),
                   QColor(120, 200, 120));
  painter.fillRect(QRect(x(level.peakDb) - 1, area.top(), 3, area.height()),
                   level.peakDb > kBestPeakHighDb ? Qt::red : Qt::white);
  painter.setPen(Qt::white);
  painter.drawText(area.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight,
                   QStringLiteral("peak %1 dBFS, best %2 to %3")
                       .arg(level.peakDb, 0, 'f', 1)
                       .arg(kBestPeakLowDb, 0, 'f', 0)
                       .arg(kBestPeakHighDb, 0, 'f', 0));
}

}  // namespace

ListenWindow::ListenWindow(const ListenSettings& settings, const QString& sourceName) {
  setWindowTitle(QStringLiteral("SignalView: listening to %1").arg(sourceName));
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* controls = new QHBoxLayout;
  meter_ = new PaintedWidget(
      [this](QPainter& painter, const QRect& area) { PaintMeter(painter, area, view_.LevelNow()); },
      22);
  pause_ = new QPushButton(QStringLiteral("Pause"));
  pause_->setCheckable(true);
  stopButton_ = new QPushButton(QStringLiteral("Stop"));
  controls->addWidget(meter_, 1);
  controls->addWidget(pause_);
  controls->addWidget(stopButton_);
  layout->addLayout(controls);
  status_ = new QLabel(QStringLiteral("Starting..."));
  layout->addWidget(status_);
  minutes_ = new PaintedWidget(
      [this](QPainter& painter, const QRect& area) {
        // Within its first minute the ring is narrower than the waterfall's
        // columns can draw.
        PaintRing(painter, area, view_, LiveView::kRingSamples,
                  view_.samplesSoFar() < LiveView::kHintSamples);
      },
      150);
  seconds_ = new PaintedWidget(
      [this](QPainter& painter, const QRect& area) {
        PaintRing(painter, area, view_, kSecondsShown * static_cast<std::int64_t>(kSampleRate),
                  true);
      },
      150);
  layout->addWidget(new QLabel(QStringLiteral("The last five minutes")));
  layout->addWidget(minutes_);
  layout->addWidget(new QLabel(QStringLiteral("The last ten seconds")));
  layout->addWidget(seconds_);
  hintText_ = new QLabel(QStringLiteral("Hints: none yet"));
  hintText_->setWordWrap(true);
  layout->addWidget(hintText_);
  frames_ = new QTreeWidget;
  frames_->setHeaderLabels({QStringLiteral("#"), QStringLiteral("time"),
                            QStringLiteral("length"), QStringLiteral("end"),
                            QStringLiteral("trust"), QStringLiteral("bytes")});
  frames_->setRootIsDecorated(false);
  frames_->header()->setStretchLastSection(true);
  layout->addWidget(frames_, 1);
  setCentralWidget(central);
  resize(1100, 800);

  connect(pause_, &QPushButton::toggled, this, [this](bool paused) { paused_ = paused; });
  connect(stopButton_, &QPushButton::clicked, this, &ListenWindow::Stop);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &ListenWindow::Tick);
  timer_->start(kTickMs);

  listener_ = std::thread([this, settings] {
    ListenEvents events;
    events.samples = [this](const std::int32_t* samples, std::size_t count) {
      view_.Samples(samples, count);
    };
    events.frame = [this](const Frame& frame, const std::string&) { view_.FrameEnded(frame); };
    events.gap = [this](std::int64_t at, std::int64_t length, const std::string&) {
      view_.Gap(at, length);
    };
    events.notice = [this](const std::string& notice) {
      const std::lock_guard<std::mutex> guard(lock_);
      notices_.push_back(notice);
    };
    events.recording = [this](const std::string& wav, const std::string&) {
      const std::lock_guard<std::mutex> guard(lock_);
      recordingPath_ = wav;
    };
    std::string message;
    if (!Listen(settings, events, [this] { return stop_.load(); }, &message)) {
      const std::lock_guard<std::mutex> guard(lock_);
      failure_ = message;
    }
    ended_ = true;
  });
}

ListenWindow::~ListenWindow() { EndListening(); }

void ListenWindow::EndListening() {
  stop_ = true;
  if (listener_.joinable()) listener_.join();
  if (hints_.valid()) hints_.wait();
}

QString ListenWindow::recordingPath() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return QString::fromStdString(recordingPath_);
}

int ListenWindow::frameRows() const { return frames_->topLevelItemCount(); }

void ListenWindow::AddFrames(const std::vector<Frame>& frames) {
  for (const Frame& frame : frames) {
    const bool trusted = frame.ended && frame.confident;
    auto* item = new QTreeWidgetItem(
        {QString::number(++frameCount_),
         QString::number(static_cast<double>(frame.startSample) / kSampleRate, 'f', 3),
         QString::number(frame.bytes.size()),
         frame.ended ? QStringLiteral("END") : QStringLiteral("CUT"),
         frame.confident ? QStringLiteral("confident") : QStringLiteral("doubtful"),
         QString::fromStdString(HexBytes(frame.bytes))});
    if (!trusted) item->setForeground(4, QColor(200, 120, 0));
    frames_->addTopLevelItem(item);
  }
  if (!frames.empty() && !paused_) frames_->scrollToBottom();
}

void ListenWindow::Tick() {
  AddFrames(view_.NewFrames());
  meter_->update();
  if (!paused_ && ++ticks_ % kTicksPerPicture == 0) {
    minutes_->update();
    seconds_->update();
  }
  // The hints of the last minute, one pass at a time: a pass over a minute
  // takes 70 to 130 ms, so every few seconds keeps the window's share of a
  // core within a few per cent.
  const auto now = std::chrono::steady_clock::now();
  if (hints_.valid() && hints_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    QStringList lines;
    for (const Hint& hint : hints_.get()) {
      lines << QStringLiteral("%1: %2").arg(QString::fromStdString(hint.code),
                                             QString::fromStdString(hint.text));
    }
    hintText_->setText(lines.isEmpty() ? QStringLiteral("Hints: none in the last minute")
                                       : QStringLiteral("Hints of the last minute:\n") +
                                             lines.join('\n'));
  }
  if (!hints_.valid() && now - hintsAsked_ >= kHintsEvery && !ended_) {
    hintsAsked_ = now;
    const std::int64_t total = view_.samplesSoFar();
    std::vector<std::int32_t> minute = view_.LastMinute();
    const std::int64_t first = total - static_cast<std::int64_t>(minute.size());
    hints_ = std::async(std::launch::async, [minute = std::move(minute), first] {
      return LiveHints(minute, first);
    });
  }
  std::string failure;
  std::vector<std::string> notices;
  QString path;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    failure = failure_;
    notices = notices_;
    path = QString::fromStdString(recordingPath_);
  }
  QString text = ended_ ? (failure.empty() ? QStringLiteral("Listening has ended")
                                           : QStringLiteral("Cannot listen: %1")
                                                 .arg(QString::fromStdString(failure)))
                        : QStringLiteral("Listening, %1 s").arg(
                              static_cast<double>(view_.samplesSoFar()) / kSampleRate, 0, 'f', 1);
  if (!path.isEmpty()) text += QStringLiteral("; recording to %1").arg(path);
  for (const std::string& notice : notices) text += QStringLiteral("\n") + QString::fromStdString(notice);
  status_->setText(text);
}

void ListenWindow::Stop() {
  EndListening();
  Tick();
  const QString path = recordingPath();
  if (path.isEmpty()) return;
  auto* window = new SignalViewWindow(false);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->OpenRecording(path, false);
  close();
}

void ListenWindow::closeEvent(QCloseEvent* event) {
  EndListening();
  event->accept();
}
