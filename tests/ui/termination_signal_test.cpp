// A termination signal closes the window the normal way, and a close the
// window refuses at first (a command of its own was running) is tried
// again until it takes.
#include <QCloseEvent>
#include <QtTest>
#include <csignal>

#include "ui/unix_signals.h"

namespace {

class Refusing : public QWidget {
 public:
  explicit Refusing(int refusals) : refusals_(refusals) {}
  int asked = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++asked;
    if (refusals_-- > 0)
      event->ignore();
    else
      event->accept();
  }

 private:
  int refusals_;
};

}  // namespace

class TerminationSignalTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aRefusedCloseIsTriedAgainUntilTheProgramEnds() {
    Refusing window(1);
    window.show();
    zunt::CloseOnTerminationSignals(&window);
    bool quit = false;
    connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { quit = true; });
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });  // a stuck close fails, not hangs
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(quit);
    QCOMPARE(window.asked, 2);
    QVERIFY(!window.isVisible());
  }
};

QTEST_MAIN(TerminationSignalTest)
#include "termination_signal_test.moc"
