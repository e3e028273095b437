#include <QtTest>

#include "ui/main_window.h"

class MainWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void hasItsCaption() {
    zunt::MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Zunt (Galaxy PLUS)"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
