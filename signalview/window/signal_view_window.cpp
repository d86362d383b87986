#include "signalview/window/signal_view_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "common/existing_file_dialog_qt.h"
#include "common/text_encoding.h"
#include "signalview/analysis/recording_facts.h"
#include "signalview/source/recording_source.h"
#include "signalview/report/report_image.h"
#include "signalview/report/report_sections.h"
#include "signalview/report/report_text.h"
#include "signalview/repair/stretch_experiment.h"
#include "signalview/window/repair_dialog.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/verdict_band.h"

struct SignalViewWindow::Loaded {
  std::unique_ptr<RecordingSource> source = std::make_unique<RecordingSource>();
  std::unique_ptr<RecordingAnalysis> analysis;
  std::unique_ptr<Waterfall> waterfall;
  Diagnostics diagnostics;
  std::string message;
};

namespace {

constexpr int kRecentFiles = 8;
constexpr double kPanStep = 0.1;  // of the shown span, per arrow key

QSettings Settings() { return QSettings(QStringLiteral("beacon-decoder"), QStringLiteral("SignalView")); }

}  // namespace

SignalViewWindow::SignalViewWindow(bool raw) : raw_(raw) {
  setWindowTitle(QStringLiteral("SignalView"));
  setAcceptDrops(true);
  CreateMenus();

  verdict_ = new VerdictBand([this](int index) { ShowHint(index); });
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
                               QStringLiteral("Trust"), QStringLiteral("Content")});
  frameList_->setRootIsDecorated(false);
  frameList_->setUniformRowHeights(true);
  connect(frameList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) ShowFrame(frameList_->indexOfTopLevelItem(item));
  });
  diagnosticsBox_ = new QTextEdit;
  diagnosticsBox_->setObjectName(QStringLiteral("diagnostics"));
  diagnosticsBox_->setReadOnly(true);

  repair_ = new QPushButton(QStringLiteral("Repair..."));
  repair_->setObjectName(QStringLiteral("repair"));
  repair_->setToolTip(QStringLiteral("Try corrections and save the one that gives the most frames"));
  repair_->setEnabled(false);
  connect(repair_, &QPushButton::clicked, this, [this] { Repair(); });
  auto* const figures = new QWidget;
  auto* const figuresLayout = new QVBoxLayout(figures);
  figuresLayout->setContentsMargins(0, 0, 0, 0);
  figuresLayout->addWidget(diagnosticsBox_, 1);
  figuresLayout->addWidget(repair_, 0, Qt::AlignRight);

  auto* const lists = new QSplitter(Qt::Horizontal);
  lists->addWidget(frameList_);
  lists->addWidget(figures);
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
  views->setSizes({120, 440, 150});
  views->setChildrenCollapsible(false);
  auto* const central = new QWidget;
  auto* const centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  centralLayout->addWidget(verdict_, 0);
  centralLayout->addWidget(views, 1);
  setCentralWidget(central);

  status_ = new QLabel;
  progress_ = new QProgressBar;
  progress_->setRange(0, 1000);
  progress_->setVisible(false);
  statusBar()->addWidget(status_, 1);
  statusBar()->addWidget(readout_, 2);
  statusBar()->addPermanentWidget(progress_);
  resize(1200, 860);
  restoreGeometry(Settings().value(QStringLiteral("geometry")).toByteArray());
}

void SignalViewWindow::CreateMenus() {
  QMenu* const file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this,
                  [this] { ChooseFile(false); });
  file->addAction(QStringLiteral("Open &raw samples..."), this, [this] { ChooseFile(true); });
  recent_ = file->addMenu(QStringLiteral("Open R&ecent"));
  recent_->setObjectName(QStringLiteral("recent"));
  FillRecentMenu();
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, [this] { close(); });

  QMenu* const view = menuBar()->addMenu(QStringLiteral("&View"));
  const auto add = [&](const QString& name, const QList<QKeySequence>& keys,
                       std::function<void()> act) {
    QAction* const action = view->addAction(name, this, [this, act] {
      if (analysis_) act();
    });
    action->setShortcuts(keys);
  };
  add(QStringLiteral("&Whole recording"), {QKeySequence(Qt::CTRL | Qt::Key_F)},
      [this] { ShowWholeRecording(); });
  add(QStringLiteral("&Start of the recording"), {QKeySequence(Qt::Key_Home)},
      [this] { ShowEnd(false); });
  add(QStringLiteral("&End of the recording"), {QKeySequence(Qt::Key_End)},
      [this] { ShowEnd(true); });
  add(QStringLiteral("Pan &left"), {QKeySequence(Qt::Key_Left)}, [this] { PanBy(-kPanStep); });
  add(QStringLiteral("Pan &right"), {QKeySequence(Qt::Key_Right)}, [this] { PanBy(kPanStep); });
  add(QStringLiteral("Zoom &in"), {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)},
      [this] { ZoomBy(0.5); });
  add(QStringLiteral("Zoom &out"), {QKeySequence(Qt::Key_Minus)}, [this] { ZoomBy(2.0); });
  view->addSeparator();
  add(QStringLiteral("&Next frame"), {QKeySequence(Qt::Key_N), QKeySequence(Qt::Key_PageDown)},
      [this] { ShowNextFrame(); });
  add(QStringLiteral("&Previous frame"),
      {QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_PageUp)}, [this] { ShowPreviousFrame(); });
  add(QStringLiteral("Next &hint"), {QKeySequence(Qt::Key_H)}, [this] { ShowNextHint(); });
}

void SignalViewWindow::FillRecentMenu() {
  recent_->clear();
  QSettings settings = Settings();
  const int count = settings.beginReadArray(QStringLiteral("recent"));
  for (int k = 0; k < count; ++k) {
    settings.setArrayIndex(k);
    const QString path = settings.value(QStringLiteral("path")).toString();
    const bool raw = settings.value(QStringLiteral("raw")).toBool();
    recent_->addAction(raw ? QStringLiteral("%1 (raw)").arg(path) : path, this,
                       [this, path, raw] { OpenRecording(path, raw); });
  }
  settings.endArray();
  recent_->setEnabled(count > 0);
}

// The recording goes to the top of Open Recent, once.
void SignalViewWindow::Remember(const QString& path, bool raw) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QSettings settings = Settings();
  QList<QPair<QString, bool>> entries{{absolute, raw}};
  const int count = settings.beginReadArray(QStringLiteral("recent"));
  for (int k = 0; k < count; ++k) {
    settings.setArrayIndex(k);
    const QString earlier = settings.value(QStringLiteral("path")).toString();
    if (earlier != absolute && entries.size() < kRecentFiles)
      entries.append({earlier, settings.value(QStringLiteral("raw")).toBool()});
  }
  settings.endArray();
  settings.beginWriteArray(QStringLiteral("recent"), static_cast<int>(entries.size()));
  for (int k = 0; k < entries.size(); ++k) {
    settings.setArrayIndex(k);
    settings.setValue(QStringLiteral("path"), entries[k].first);
    settings.setValue(QStringLiteral("raw"), entries[k].second);
  }
  settings.endArray();
  FillRecentMenu();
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
  auto* const dialog = new RepairDialog(recordingPath_, source_->raw(), source_->samples(),
                                        BasisOf(*analysis_),
                                        diagnostics_, openBeside, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void SignalViewWindow::ChooseFile(bool raw) {
  ExistingFileDialog dialog(
      this, raw ? QStringLiteral("Open raw samples") : QStringLiteral("Open recording"));
  dialog.setNameFilter(raw ? QStringLiteral("Raw samples (*.raw *.wav *.bin);;All files (*)")
                           : QStringLiteral("WAV files (*.wav);;All files (*)"));
  const QString path = dialog.ChooseFile();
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
  const std::string file = Utf8(path.toStdU16String());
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
        // SoX describes the file here too: it may take as long as a pass;
        // and the causes' corrections are tried on the samples read, as
        // the console modes do, so the window names the same causes.
        const StretchExperiment experiment(source.samples());
        loaded->diagnostics =
            Diagnose(*loaded->analysis, GatherFacts(source, *loaded->analysis), &experiment);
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
  diagnostics_ = std::move(loaded->diagnostics);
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
  Remember(recordingPath_, source_->raw());
  FillLists();
  // The same first stretch as the --report picture's: the first burst.
  const ViewedRecording first = ReportViewed(viewed_);
  viewed_.chosenFrame = first.chosenFrame;
  ShowRange(first.view);
  if (first.chosenFrame >= 0) {
    const QSignalBlocker blocker(frameList_);
    frameList_->setCurrentItem(frameList_->topLevelItem(first.chosenFrame));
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
    item->setText(4, frame.confident ? QStringLiteral("confident") : QStringLiteral("doubtful"));
    if (!frame.confident) item->setForeground(4, QColor(0xA0, 0x40, 0x00));
    item->setText(5, QString::fromStdString(HexBytes(frame.bytes)));
  }
  frameList_->header()->resizeSections(QHeaderView::ResizeToContents);
  verdict_->SetLines(VerdictLines(diagnostics_, analysis_->frames));
  QString html;
  for (const FigureSection& section : FigureSections(diagnostics_, analysis_->frames.size())) {
    html += QStringLiteral("<p style=\"margin:4px 0 0 0\"><b>%1</b></p>")
                .arg(QString::fromStdString(section.heading));
    for (const std::string& line : section.lines)
      html += QStringLiteral("<p style=\"margin:0 0 0 10px\">%1</p>")
                  .arg(QString::fromStdString(line).toHtmlEscaped());
  }
  diagnosticsBox_->setHtml(html);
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

void SignalViewWindow::ShowHint(int index) {
  if (!analysis_ || index < 0 || index >= static_cast<int>(diagnostics_.hints.size())) return;
  const Hint& hint = diagnostics_.hints[static_cast<std::size_t>(index)];
  if (hint.startS < 0) return;
  ShowRange(HintStretch(hint, analysis_->sampleCount, kWidestTracedSpan));
}

void SignalViewWindow::ShowNextHint() {
  if (analysis_) ShowHint(NextHint(diagnostics_.hints, viewed_.view));
}

void SignalViewWindow::PanBy(double spans) {
  ShowRange(Pan(viewed_.view, static_cast<std::int64_t>(spans * static_cast<double>(viewed_.view.span)),
                analysis_->sampleCount));
}

void SignalViewWindow::ZoomBy(double factor) {
  ShowRange(Zoom(viewed_.view, viewed_.view.start + viewed_.view.span / 2, factor,
                 analysis_->sampleCount));
}

void SignalViewWindow::ShowEnd(bool last) {
  ShowRange(Pan(viewed_.view, (last ? analysis_->sampleCount : 0) - viewed_.view.start,
                analysis_->sampleCount));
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
  // The URL's bytes, which need not be UTF-8: toLocalFile would replace
  // what is not.
  const QByteArray name =
      QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1());
  OpenRecording(QString::fromStdU16String(Utf16(name.toStdString())), raw_);
}

void SignalViewWindow::closeEvent(QCloseEvent* event) {
  StopWorker();
  Settings().setValue(QStringLiteral("geometry"), saveGeometry());
  event->accept();
}
