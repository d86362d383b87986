// Writes Brannock's window icon for the desktop's icon theme:
//   window_icon_png FOLDER NAME
// writes FOLDER/SIZExSIZE/apps/NAME.png at 16, 32, 48 and 256 pixels.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>
#include <cstdio>

#include "shell/qt/window_icon.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 3) {
    std::fputs("usage: window_icon_png FOLDER NAME\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (const int size : {16, 32, 48, 256}) {
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
    if (!QDir().mkpath(apps) || !WindowIconPixmap(size).save(file, "PNG")) {
      std::fprintf(stderr, "window_icon_png: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
