#include "signalview/window/signal_view_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "signalview/analysis/recording_facts.h"
#include "signalview/source/recording_source.h"
#include "signalview/window/repair_dialog.h"
#include "signalview/report/report_text.h"

struct SignalViewWindow::Loaded {
  std::unique_ptr<RecordingSource> source = std::make_unique<RecordingSource>();
  std::unique_ptr<RecordingAnalysis> analysis;
  std::unique_ptr<Waterfall> waterfall;
  RecordingFacts facts;
  std::string message;
};

SignalViewWindow::SignalViewWindow(bool raw) : raw_(raw) {
  setWindowTitle(QStringLiteral("SignalView"));
  setAcceptDrops(true);

  QMenu* const file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this,
                  [this] { ChooseFile(false); });
  file->addAction(QStringLiteral("Open &raw samples..."), this, [this] { ChooseFile(true); });
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, [this] { close(); });
  QMenu* const view = menuBar()->addMenu(QStringLiteral("&View"));
  view->addAction(QStringLiteral("&Whole recording"), QKeySequence(Qt::Key_Home), this,
                  [this] { ShowWholeRecording(); });
  view->addAction(QStringLiteral("&Next frame"), QKeySequence(Qt::Key_PageDown), this,
                  [this] { ShowNextFrame(); });
  view->addAction(QStringLiteral("&Previous frame"), QKeySequence(Qt::Key_PageUp), this,
                  [this] { ShowPreviousFrame(); });
  view->addAction(QStringLiteral("Zoom &in"), QKeySequence(Qt::Key_Plus), this, [this] {
    if (analysis_)
      ShowRange(Zoom(viewed_.view, viewed_.view.start + viewed_.view.span / 2, 0.5,
                     analysis_->sampleCount));
  });
  view->addAction(QStringLiteral("Zoom &out"), QKeySequence(Qt::Key_Minus), this, [this] {
    if (analysis_)
      ShowRange(Zoom(viewed_.view, viewed_.view.start + viewed_.view.span / 2, 2.0,
                     analysis_->sampleCount));
  });

  overview_ = new OverviewWidget(viewed_, [this](std::int64_t sample) {
    ShowRange(Pan(viewed_.view, sample - (viewed_.view.start + viewed_.view.span / 2),
                  analysis_->sampleCount));
  });
  readout_ = new QLabel;
  readout_->setObjectName(QStringLiteral("readout"));
  detail_ = new DetailWidget(
      viewed_, [this](const ViewRange& range) { ShowRange(range); },
      [this](const QString& text) { readout_->setText(text); });
  eye_ = new EyeWidget(viewed_);
  frameList_ = new QTreeWidget;
  frameList_->setObjectName(QStringLiteral("frames"));
  frameList_->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Time (s)"),
                               QStringLiteral("Bytes"), QStringLiteral("End"),
                               QStringLiteral("Content")});
  frameList_->setRootIsDecorated(false);
  frameList_->setUniformRowHeights(true);
  connect(frameList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) ShowFrame(frameList_->indexOfTopLevelItem(item));
  });
  diagnosticsBox_ = new QPlainTextEdit;
  diagnosticsBox_->setObjectName(QStringLiteral("diagnostics"));
  diagnosticsBox_->setReadOnly(true);

  repair_ = new QPushButton(QStringLiteral("Repair..."));
  repair_->setObjectName(QStringLiteral("repair"));
  repair_->setToolTip(QStringLiteral("Try corrections and save the one that gives the most frames"));
  repair_->setEnabled(false);
  connect(repair_, &QPushButton::clicked, this, [this] { Repair(); });
  auto* const hints = new QWidget;
  auto* const hintsLayout = new QVBoxLayout(hints);
  hintsLayout->setContentsMargins(0, 0, 0, 0);
  hintsLayout->addWidget(diagnosticsBox_, 1);
  hintsLayout->addWidget(repair_, 0, Qt::AlignRight);

  auto* const lists = new QSplitter(Qt::Horizontal);
  lists->addWidget(frameList_);
  lists->addWidget(hints);
  lists->setSizes({560, 640});
  auto* const detailAndEye = new QSplitter(Qt::Horizontal);
  detailAndEye->addWidget(detail_);
  detailAndEye->addWidget(eye_);
  detailAndEye->setSizes({940, 260});
  detailAndEye->setChildrenCollapsible(false);
  auto* const views = new QSplitter(Qt::Vertical);
  views->addWidget(overview_);
  views->addWidget(detailAndEye);
  views->addWidget(lists);
  views->setSizes({130, 480, 190});
  views->setChildrenCollapsible(false);
  setCentralWidget(views);

  status_ = new QLabel;
  progress_ = new QProgressBar;
  progress_->setRange(0, 1000);
  progress_->setVisible(false);
  statusBar()->addWidget(status_, 1);
  statusBar()->addWidget(readout_, 2);
  statusBar()->addPermanentWidget(progress_);
  resize(1200, 860);
}

SignalViewWindow::~SignalViewWindow() { StopWorker(); }

// Gives up the recording being read: its SoX is ended, its folder removed.
void SignalViewWindow::StopWorker() {
  stop_ = true;
  if (reading_) reading_->source->Cancel();
  if (worker_.joinable()) worker_.join();
  stop_ = false;
  if (reading_) reading_->source.reset();  // the Finish queued for it ignores it
  reading_.reset();
}

void SignalViewWindow::Repair() {
  // The repaired recording opens in a window of its own beside this one.
  const auto openBeside = [this](const QString& path) {
    auto* const repaired = new SignalViewWindow(false);
    repaired->setAttribute(Qt::WA_DeleteOnClose);
    repaired->move(frameGeometry().topRight());
    repaired->show();
    repaired->OpenRecording(path, false);
  };
  auto* const dialog = new RepairDialog(recordingPath_, source_->raw(), BasisOf(*analysis_),
                                        diagnostics_, openBeside, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void SignalViewWindow::ChooseFile(bool raw) {
  const QString path = QFileDialog::getOpenFileName(
      this, raw ? QStringLiteral("Open raw samples") : QStringLiteral("Open recording"), QString(),
      raw ? QStringLiteral("Raw samples (*.raw *.wav *.bin);;All files (*)")
          : QStringLiteral("WAV files (*.wav);;All files (*)"));
  if (!path.isEmpty()) OpenRecording(path, raw);
}

void SignalViewWindow::OpenRecording(const QString& path, bool raw) {
  StopWorker();
  repair_->setEnabled(false);
  recordingName_ = QFileInfo(path).fileName();
  recordingPath_ = path;
  status_->setText(QStringLiteral("Reading %1 ...").arg(recordingName_));
  progress_->setValue(0);
  progress_->setVisible(true);
  auto loaded = std::make_shared<Loaded>();
  reading_ = loaded;
  const std::string file = path.toStdString();
  worker_ = std::thread([this, loaded, file, raw] {
    // The pass follows SoX as it writes, so SoX's progress is the whole's.
    const auto report = [this](double fraction) {
      QMetaObject::invokeMethod(
          this, [this, fraction] { progress_->setValue(static_cast<int>(fraction * 1000)); },
          Qt::QueuedConnection);
    };
    RecordingSource& source = *loaded->source;
    if (source.Open(file, raw, report, &loaded->message)) {
      AnalysedRecording read = AnalyseWithWaterfall(
          source.samples(),
          [&](double done) {
            if (raw) report(done);
            return !stop_;
          },
          [&source](std::int64_t wanted) { return source.Available(wanted); }, stop_);
      if (source.Finish(&loaded->message) && !stop_) {
        loaded->analysis = std::make_unique<RecordingAnalysis>(std::move(read.analysis));
        loaded->waterfall = std::make_unique<Waterfall>(std::move(read.waterfall));
        // SoX describes the file here too: it may take as long as a pass.
        loaded->facts = GatherFacts(source, *loaded->analysis);
      }
    }
    QMetaObject::invokeMethod(
        this, [this, loaded] { Finish(loaded); }, Qt::QueuedConnection);
  });
}

void SignalViewWindow::Finish(std::shared_ptr<Loaded> loaded) {
  if (loaded != reading_) return;
  reading_.reset();
  progress_->setVisible(false);
  if (!loaded->analysis) {
    status_->setText(QString::fromStdString(loaded->message));
    return;
  }
  viewed_ = ViewedRecording{};
  cache_.reset();
  analysis_ = std::move(loaded->analysis);
  waterfall_ = std::move(loaded->waterfall);
  source_ = std::move(loaded->source);
  cache_ = std::make_unique<DetailCache>(source_->samples(), *analysis_);
  diagnostics_ = Diagnose(*analysis_, loaded->facts);
  viewed_.analysis = analysis_.get();
  viewed_.diagnostics = &diagnostics_;
  viewed_.waterfall = waterfall_.get();
  viewed_.samples = &source_->samples();
  viewed_.cache = cache_.get();
  viewed_.view = WholeRecording(analysis_->sampleCount);
  setWindowTitle(QStringLiteral("SignalView - %1").arg(recordingName_));
  status_->setText(
      QStringLiteral("%1: %2 frames").arg(recordingName_).arg(analysis_->frames.size()));
  overview_->NewRecording();
  repair_->setEnabled(true);
  FillLists();
  if (!analysis_->frames.empty()) {
    ShowFrame(0);
  } else {
    Refresh();
  }
}

void SignalViewWindow::FillLists() {
  const QSignalBlocker blocker(frameList_);
  frameList_->clear();
  for (std::size_t k = 0; k < analysis_->frames.size(); ++k) {
    const Frame& frame = analysis_->frames[k];
    auto* const item = new QTreeWidgetItem(frameList_);
    item->setText(0, QString::number(k + 1));
    item->setText(1, QString::number(static_cast<double>(frame.startSample) / kSampleRate, 'f', 4));
    item->setText(2, QString::number(frame.bytes.size()));
    item->setText(3, frame.ended ? QStringLiteral("END") : QStringLiteral("CUT"));
    item->setText(4, QString::fromStdString(HexBytes(frame.bytes)));
  }
  frameList_->header()->resizeSections(QHeaderView::ResizeToContents);
  QString text;
  for (const std::string& line : FigureLines(diagnostics_, analysis_->frames.size())) {
    text += QString::fromStdString(line) + u'\n';
  }
  for (const Hint& hint : diagnostics_.hints)
    text += u'\n' + QString::fromStdString(hint.text) + u'\n';
  diagnosticsBox_->setPlainText(text);
}

void SignalViewWindow::Refresh() {
  overview_->update();
  detail_->update();
  eye_->update();
}

void SignalViewWindow::ShowRange(const ViewRange& view) {
  if (!analysis_) return;
  viewed_.view = view;
  Refresh();
}

void SignalViewWindow::ShowFrame(int index) {
  if (!analysis_ || index < 0 || index >= static_cast<int>(analysis_->frames.size())) return;
  viewed_.chosenFrame = index;
  ShowRange(
      AroundFrame(analysis_->frames[static_cast<std::size_t>(index)], analysis_->sampleCount));
  const QSignalBlocker blocker(frameList_);
  frameList_->setCurrentItem(frameList_->topLevelItem(index));
}

void SignalViewWindow::ShowWholeRecording() {
  if (analysis_) ShowRange(WholeRecording(analysis_->sampleCount));
}

void SignalViewWindow::ShowNextFrame() {
  if (analysis_) ShowFrame(NextFrame(analysis_->frames, viewed_.view));
}

void SignalViewWindow::ShowPreviousFrame() {
  if (analysis_) ShowFrame(PreviousFrame(analysis_->frames, viewed_.view));
}

void SignalViewWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// The first dropped file counts, as in Brannock.
void SignalViewWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  OpenRecording(urls.first().toLocalFile(), raw_);
}

void SignalViewWindow::closeEvent(QCloseEvent* event) {
  StopWorker();
  event->accept();
}
