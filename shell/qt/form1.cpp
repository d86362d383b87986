#include "shell/qt/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "shell/core/form1_handlers.h"
#include "shell/core/form1_layout.h"
#include "common/text_encoding.h"
#include "shell/qt/window_icon.h"

namespace {

const QColor kBackground(0xE0, 0xE0, 0xE0);

// Courier New is asked for by name even where it is not installed: the font
// system then gives the font it maps the name to (Liberation Mono, of the
// same metrics, on Linux), and a fixed-pitch one where it maps it to none.
QFont BoxFont(qreal pointSize) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(pointSize);
  font.setWeight(QFont::Normal);
  return font;
}

void SetBackground(QWidget& widget, QPalette::ColorRole role) {
  QPalette palette = widget.palette();
  palette.setColor(role, kBackground);
  widget.setPalette(palette);
}

QRect Geometry(const form1_layout::Box& box) {
  return QRect(box.left, box.top, box.width, box.height);
}

// The names as the file manager's URLs give their bytes, which need not be
// UTF-8: toLocalFile would replace what is not.
std::vector<std::u16string> DroppedFileNames(const QMimeData& data) {
  std::vector<std::u16string> names;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) {
      const QByteArray path =
          QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
      names.push_back(Utf16(path.toStdString()));
    }
  }
  return names;
}

}  // namespace

Form1::Form1(std::vector<std::string> programFolders)
    : richTextBox1_(new QTextEdit),
      text2_(new QPlainTextEdit),
      richTextBox1Port_(*richTextBox1_),
      text2Port_(*text2_),
      context_(*this, std::move(programFolders)),
      commonDialog1_(this, context_.selectedFile) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral(" Tarnwick"));
  setWindowIcon(WindowIcon());
  SetBackground(*this, QPalette::Window);
  setAutoFillBackground(true);

  QMenu* const mnuFile = menuBar()->addMenu(QStringLiteral("File"));
  QAction* const menuFileOpen = mnuFile->addAction(QStringLiteral("Open"));
  QAction* const menuFileExit = mnuFile->addAction(QStringLiteral("Exit"));
  connect(menuFileOpen, &QAction::triggered, this, [this] { MenuFileOpen_Click(context_); });
  connect(menuFileExit, &QAction::triggered, this, [this] { MenuFileExit_Click(context_); });

  auto* const client = new QWidget;
  client->setFixedSize(form1_layout::kClientWidth, form1_layout::kClientHeight);
  richTextBox1_->setObjectName(QStringLiteral("RichTextBox1"));
  richTextBox1_->setParent(client);
  richTextBox1_->setGeometry(Geometry(form1_layout::kRichTextBox1));
  richTextBox1_->setFont(BoxFont(9));
  SetBackground(*richTextBox1_, QPalette::Base);
  text2_->setObjectName(QStringLiteral("Text2"));
  text2_->setParent(client);
  text2_->setGeometry(Geometry(form1_layout::kText2));
  text2_->setFont(BoxFont(8.25));
  SetBackground(*text2_, QPalette::Base);
  text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setCentralWidget(client);
  setTabOrder(richTextBox1_, text2_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Both boxes take drops, but the program decides what a drop does.
  for (QWidget* const box : {richTextBox1_->viewport(), text2_->viewport()}) {
    box->setAcceptDrops(true);
    box->installEventFilter(this);
  }

  adjustSize();
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());

  Form1_Load(context_);
}

void Form1::CommandLine(const std::vector<std::u16string>& recordings) {
  Form1_CommandLine(context_, recordings);
}

void Form1::HandleWindowEvents(std::chrono::milliseconds slice) {
  QEventLoop loop;
  QTimer::singleShot(slice, &loop, &QEventLoop::quit);
  loop.exec();
}

void Form1::Exit() { QCoreApplication::quit(); }

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* const drop = static_cast<QDropEvent*>(event);
      // A copy, so that no source ever removes what was dropped.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (event->type() != QEvent::Drop) return true;
      const std::vector<std::u16string> names = DroppedFileNames(*drop->mimeData());
      if (watched == richTextBox1_->viewport()) {
        RichTextBox1_OLEDragDrop(context_, names);
      } else {
        Text2_OLEDragDrop(context_, names);
      }
      return true;
    }
    default:
      return QMainWindow::eventFilter(watched, event);
  }
}

void Form1::closeEvent(QCloseEvent* event) {
  Form1_Unload(context_);
  event->accept();
}
