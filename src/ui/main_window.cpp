#include "ui/main_window.h"

namespace zunt {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Zunt (Galaxy PLUS)"));
  resize(1000, 700);
}

}  // namespace zunt
