#include <QApplication>

#include "shell/qt/form1.h"
#include "common/program_folders.h"
#include "common/standard_streams.h"

int main(int argc, char* argv[]) {
  OpenStandardStreams();
  QApplication application(argc, argv);
  Form1 form1(ProgramFolders());
  form1.show();
  return application.exec();
}
