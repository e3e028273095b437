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

}  // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QVERIFY(LoadQtTranslations(*QCoreApplication::instance())); }

  // A message raised while the progress window of a long command is up
  // belongs to that window: shown above it and answered there.
  void aMessageDuringLongWorkIsAboveItsProgressWindow() {
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    QtDialogs dialogs(&owner);
    auto progress = dialogs.StartProgress(QStringLiteral("Импорт Отчетов"), 10);
    QTest::qWait(400);
    progress->Step(1);
    auto* shown = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    QVERIFY(shown);
    QWidget* boxParent = nullptr;
    bool answered = false;
    QTimer::singleShot(100, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      boxParent = box->parentWidget();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      answered = true;
    });
    QTimer::singleShot(3000, [] {  // never leave the test hanging on a box
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
    });
    QElapsedTimer clock;
    clock.start();
    dialogs.Message(QStringLiteral("Такая игра = \"X\" не найдена !"));
    QVERIFY(answered);
    QCOMPARE(boxParent, shown);
    QVERIFY(clock.elapsed() < 2500);  // closed by its OK, not by the test's rescue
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
