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
#include "signalview/report/report_sections.h"
#include "signalview/window/recent_recordings.h"
#include "signalview/window/repair_dialog.h"
#include "signalview/window/verdict_band.h"

namespace {

QSettings Settings() { return QSettings(QStringLiteral("beacon-decoder"), QStringLiteral("SignalView")); }

std::vector<RecentRecording> RecentRecordings() {
  std::vector<RecentRecording> recent;
  QSettings settings = Settings();
  const int count = settings.beginReadArray(QStringLiteral("recent"));
  for (int k = 0; k < count; ++k) {
    settings.setArrayIndex(k);
    recent.push_back({settings.value(QStringLiteral("path")).toString().toStdString(),
                      settings.value(QStringLiteral("raw")).toBool()});
  }
  settings.endArray();
  return recent;
}

QKeySequence KeyOf(const CommandKey& key) {
  switch (key.named) {
    case CommandKey::kLetter:
      return QKeySequence((key.control ? Qt::CTRL : Qt::KeyboardModifiers()) |
                          static_cast<Qt::Key>(Qt::Key_A + (key.letter - 'A')));
    case CommandKey::kHome: return QKeySequence(Qt::Key_Home);
    case CommandKey::kEnd: return QKeySequence(Qt::Key_End);
    case CommandKey::kLeft: return QKeySequence(Qt::Key_Left);
    case CommandKey::kRight: return QKeySequence(Qt::Key_Right);
    case CommandKey::kPageUp: return QKeySequence(Qt::Key_PageUp);
    case CommandKey::kPageDown: return QKeySequence(Qt::Key_PageDown);
    case CommandKey::kPlus: return QKeySequence(Qt::Key_Plus);
    case CommandKey::kEqual: return QKeySequence(Qt::Key_Equal);
    case CommandKey::kMinus: return QKeySequence(Qt::Key_Minus);
  }
  return {};
}

}  // namespace

SignalViewWindow::SignalViewWindow(bool raw) : raw_(raw) {
  setWindowTitle(QStringLiteral("SignalView"));
  setAcceptDrops(true);
  CreateMenus();

  verdict_ = new VerdictBand([this](int index) { ShowHint(index); });
  overview_ = new OverviewWidget(shown_.viewed(), [this](std::int64_t sample) {
    Moved(shown_.CentreOn(sample), false);
  });
  readout_ = new QLabel;
  readout_->setObjectName(QStringLiteral("readout"));
  detail_ = new DetailWidget(shown_, [this](bool moved) { Moved(moved, false); },
                             [this](const QString& text) { readout_->setText(text); });
  eye_ = new EyeWidget(shown_.viewed());
  frameList_ = new QTreeWidget;
  frameList_->setObjectName(QStringLiteral("frames"));
  QStringList heads;
  for (const char* head : kFrameColumns) heads.append(QString::fromLatin1(head));
  frameList_->setHeaderLabels(heads);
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
  for (const ViewCommandEntry& entry : ViewCommands()) {
    if (entry.separatorBefore) view->addSeparator();
    const ViewCommand command = entry.command;
    QAction* const action = view->addAction(QString::fromLatin1(entry.name), this, [this, command] {
      Moved(shown_.Do(command), command == ViewCommand::kNextFrame ||
                                    command == ViewCommand::kPreviousFrame);
    });
    QList<QKeySequence> keys;
    for (const CommandKey& key : entry.keys) keys.append(KeyOf(key));
    action->setShortcuts(keys);
  }
}

void SignalViewWindow::FillRecentMenu() {
  recent_->clear();
  const std::vector<RecentRecording> recent = RecentRecordings();
  for (const RecentRecording& entry : recent) {
    const QString path = QString::fromStdString(entry.path);
    const bool raw = entry.raw;
    recent_->addAction(QString::fromStdString(RecentText(entry)), this,
                       [this, path, raw] { OpenRecording(path, raw); });
  }
  recent_->setEnabled(!recent.empty());
}

// The recording goes to the top of Open Recent, once.
void SignalViewWindow::Remember(const QString& path, bool raw) {
  const std::vector<RecentRecording> entries = WithOpened(
      RecentRecordings(), {QFileInfo(path).absoluteFilePath().toStdString(), raw});
  QSettings settings = Settings();
  settings.beginWriteArray(QStringLiteral("recent"), static_cast<int>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    settings.setArrayIndex(static_cast<int>(k));
    settings.setValue(QStringLiteral("path"), QString::fromStdString(entries[k].path));
    settings.setValue(QStringLiteral("raw"), entries[k].raw);
  }
  settings.endArray();
  FillRecentMenu();
}

SignalViewWindow::~SignalViewWindow() { reader_.Stop(); }

void SignalViewWindow::Repair() {
  // The repaired recording opens in a window of its own beside this one.
  const auto openBeside = [this](const QString& path) {
    auto* const repaired = new SignalViewWindow(false);
    repaired->setAttribute(Qt::WA_DeleteOnClose);
    repaired->move(frameGeometry().topRight());
    repaired->show();
    repaired->OpenRecording(path, false);
  };
  auto* const dialog = new RepairDialog(recordingPath_, shown_.source().raw(),
                                        shown_.source().samples(), BasisOf(*shown_.analysis()),
                                        shown_.diagnostics(), openBeside, this);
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
  repair_->setEnabled(false);
  recordingName_ = QFileInfo(path).fileName();
  recordingPath_ = path;
  status_->setText(QStringLiteral("Reading %1 ...").arg(recordingName_));
  progress_->setValue(0);
  progress_->setVisible(true);
  reader_.Start(Utf8(path.toStdU16String()), raw, [this] {
    QMetaObject::invokeMethod(this, [this] { ReaderChanged(); }, Qt::QueuedConnection);
  });
}

void SignalViewWindow::ReaderChanged() {
  if (!reader_.reading()) return;
  progress_->setValue(static_cast<int>(reader_.progress() * 1000));
  if (std::unique_ptr<ReadRecording> read = reader_.TakeFinished()) Finish(std::move(*read));
}

void SignalViewWindow::Finish(ReadRecording read) {
  progress_->setVisible(false);
  if (!read.analysis) {
    status_->setText(QString::fromStdString(read.message));
    return;
  }
  shown_.Take(std::move(read));
  const RecordingAnalysis& analysis = *shown_.analysis();
  setWindowTitle(QStringLiteral("SignalView - %1").arg(recordingName_));
  status_->setText(
      QStringLiteral("%1: %2 frames").arg(recordingName_).arg(analysis.frames.size()));
  overview_->NewRecording();
  repair_->setEnabled(true);
  Remember(recordingPath_, shown_.source().raw());
  FillLists();
  Moved(true, true);
}

void SignalViewWindow::FillLists() {
  const QSignalBlocker blocker(frameList_);
  frameList_->clear();
  const std::vector<Frame>& frames = shown_.analysis()->frames;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    auto* const item = new QTreeWidgetItem(frameList_);
    const std::array<std::string, 6> row = FrameRow(frames, k);
    for (std::size_t column = 0; column < row.size(); ++column)
      item->setText(static_cast<int>(column), QString::fromStdString(row[column]));
    if (!frames[k].confident) item->setForeground(kTrustColumn, QColor(0xA0, 0x40, 0x00));
  }
  frameList_->header()->resizeSections(QHeaderView::ResizeToContents);
  const Diagnostics& diagnostics = shown_.diagnostics();
  verdict_->SetLines(VerdictLines(diagnostics, frames));
  QString html;
  for (const FigureSection& section : FigureSections(diagnostics, frames.size())) {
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

void SignalViewWindow::Moved(bool moved, bool chosen) {
  if (!moved) return;
  Refresh();
  if (!chosen || shown_.chosenFrame() < 0) return;
  const QSignalBlocker blocker(frameList_);
  frameList_->setCurrentItem(frameList_->topLevelItem(shown_.chosenFrame()));
}

void SignalViewWindow::ShowRange(const ViewRange& view) { Moved(shown_.ShowRange(view), false); }

void SignalViewWindow::ShowFrame(int index) { Moved(shown_.ShowFrame(index), true); }

void SignalViewWindow::ShowHint(int index) { Moved(shown_.ShowHint(index), false); }

void SignalViewWindow::ShowWholeRecording() { Moved(shown_.Do(ViewCommand::kWholeRecording), false); }

void SignalViewWindow::ShowNextHint() { Moved(shown_.Do(ViewCommand::kNextHint), false); }

void SignalViewWindow::ShowNextFrame() { Moved(shown_.Do(ViewCommand::kNextFrame), true); }

void SignalViewWindow::ShowPreviousFrame() { Moved(shown_.Do(ViewCommand::kPreviousFrame), true); }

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
  reader_.Stop();
  Settings().setValue(QStringLiteral("geometry"), saveGeometry());
  event->accept();
}
