// The Qt forms of the seams: boxes on top of long work, Russian standard
// buttons, captions that fit.
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/qt_dialogs.h"
#include "ui/qt_translations.h"

using namespace zunt;

namespace {

QString WithoutAccelerators(QString text) { return text.remove(u'&'); }

// Clicks OK of the message box on top after a while; true when there was one.
void ClickOkOfTheBoxOnTop(int afterMs, bool& clicked) {
  QTimer::singleShot(afterMs, [&clicked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    clicked = true;
  });
  // Never leave the test hanging on a box that took no click.
  QTimer::singleShot(3000, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(0);
  });
}

// A window with a long command under way: its progress started.
struct LongWork {
  LongWork() {
    owner.resize(400, 300);
    owner.show();
  }
  QWidget owner;
  QtDialogs dialogs{&owner};
  std::unique_ptr<Dialogs::Progress> progress = dialogs.StartProgress(QStringLiteral("Импорт Отчетов"), 10);
};

}  // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QVERIFY(LoadQtTranslations(*QCoreApplication::instance())); }

  // A message raised while the progress window of a long command is up
  // belongs to that window: shown above it and answered there.
  void aMessageDuringLongWorkIsAboveItsProgressWindow() {
    LongWork work;
    QtDialogs& dialogs = work.dialogs;
    Dialogs::Progress* progress = work.progress.get();
    QTest::qWait(400);
    progress->Step(1);
    auto* shown = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    QVERIFY(shown);
    QWidget* boxParent = nullptr;
    QTimer::singleShot(50, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) boxParent = box->parentWidget();
    });
    bool answered = false;
    ClickOkOfTheBoxOnTop(100, answered);
    QElapsedTimer clock;
    clock.start();
    dialogs.Message(QStringLiteral("Такая игра = \"X\" не найдена !"));
    QVERIFY(answered);
    QCOMPARE(boxParent, shown);
    QVERIFY(clock.elapsed() < 2500);  // closed by its OK, not by the test's rescue
  }

  // A message raised before the progress window showed stays answerable:
  // the progress window does not come up over it while it waits.
  void theProgressWindowDoesNotComeUpOverAWaitingMessage() {
    LongWork work;
    QtDialogs& dialogs = work.dialogs;
    Dialogs::Progress* progress = work.progress.get();
    bool answered = false;
    ClickOkOfTheBoxOnTop(800, answered);  // later than the progress window's delay
    QElapsedTimer clock;
    clock.start();
    dialogs.Message(QStringLiteral("Такая игра = \"X\" не найдена !"));
    QVERIFY(answered);  // the box was on top and took its click
    QVERIFY(clock.elapsed() < 2500);
    progress->Step(2);  // the work goes on and shows its progress
    QTRY_VERIFY(qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()));
  }

  void standardButtonsSpeakRussian() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    QCOMPARE(WithoutAccelerators(box.button(QMessageBox::Yes)->text()), QStringLiteral("Да"));
    QCOMPARE(WithoutAccelerators(box.button(QMessageBox::No)->text()), QStringLiteral("Нет"));
    QCOMPARE(WithoutAccelerators(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Отмена"));
    QCOMPARE(WithoutAccelerators(box.button(QMessageBox::Ok)->text()), QStringLiteral("OK"));
  }

  // The title bar shows the caption with the game and race after it; the
  // box is wide enough for all of it.
  void anInputBoxIsWideEnoughForItsWholeCaption() {
    QApplication::setApplicationDisplayName(QStringLiteral("[Andromeda] Imperium_Romanum"));
    QtDialogs dialogs;
    int width = 0;
    QTimer::singleShot(100, [&] {
      auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!input) return;
      width = input->width();
      input->reject();
    });
    QCOMPARE(dialogs.Input(QStringLiteral("Пароль этой расы не задан"), QStringLiteral("Введите пароль : "), QString(), true),
             std::nullopt);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int caption =
        QFontMetrics(bold).horizontalAdvance(QStringLiteral("Пароль этой расы не задан \u2014 [Andromeda] Imperium_Romanum"));
    QVERIFY2(width > caption, qPrintable(QStringLiteral("%1 <= %2").arg(width).arg(caption)));
    QApplication::setApplicationDisplayName(QString());
  }
};

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
