// Entry of the zunt executable.
#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Zunt"));
  zunt::MainWindow window;
  window.show();
  return QApplication::exec();
}
