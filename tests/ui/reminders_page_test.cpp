// The reminders as a player sets them: a line added on the page "ДопИнфа",
// filled in the dialog, and the clock stepped past its minute; the ageing
// field on "Общее" as it is left.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "commands/session/session.h"
#include "support/fake_session.h"
#include "texttools/cp1251.h"
#include "ui/main_window.h"
#include "ui/typed_spin_box.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

// Plays a player's use of reminders on a real main window over a fake session in a temporary
// folder. The clock is a field set by hand and Tick() is called directly, so an alarm two minutes
// away comes without waiting. The first test follows one line from creation through the dialog and
// its alarm to the file on disk; the second checks how the ageing field corrects what was typed
// once focus leaves it. Commands run through their actions, and results are read from widgets,
// session options and the fake's recorded boxes.
class RemindersPageTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aReminderSetInTheDialogComesAtItsMinute();
  void theAgeingFieldTakesTypedTextWhenLeft();
};

void RemindersPageTest::aReminderSetInTheDialogComesAtItsMinute() {
  // Declared first so it is destroyed last: the window goes, then the session, and only then the
  // folder they work in.
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  window.show();
  fake.clock.now = QDateTime(QDate(2002, 4, 6), QTime(10, 0, 30));
  window.Tick();  // the first tick: the reminders are read
  Named<QTabWidget>(window, "gameNotebook")->setCurrentIndex(4);
  auto* list = Named<QListWidget>(window, "remindersList");
  QVERIFY(list && list->isVisible());

  ActionNamed(window, "newReminderLine")->trigger();
  QCOMPARE(list->count(), 1);
  QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
  QStringList seen;
  // Queued before the action is triggered, because the dialog is modal and holds trigger() until
  // it closes; the timer fires inside its event loop. If no dialog is up, seen stays empty and the
  // comparison below fails.
  QTimer::singleShot(50, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* date = dialog->findChild<QLineEdit*>(QStringLiteral("alarmDate"));
    auto* time = dialog->findChild<QComboBox*>(QStringLiteral("alarmTime"));
    seen << dialog->windowTitle() << date->text() << time->itemText(0) << time->itemText(23);
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) seen << button->text();
    // The calendar's months and weekdays in Russian too.
    seen << dialog->findChild<QCalendarWidget*>(QStringLiteral("alarmCalendar"))->locale().standaloneMonthName(12);
    QTest::keyClicks(date, QStringLiteral("06.04.2002"));
    // A dot between hours and minutes and spaces round the message are typed on purpose: the list
    // must show 10:02 and the trimmed text.
    time->setEditText(QStringLiteral("10.02"));
    dialog->findChild<QComboBox*>(QStringLiteral("alarmMessage"))->setEditText(QStringLiteral(" Сдать приказ "));
    dialog->accept();
  });
  ActionNamed(window, "editReminderLine")->trigger();
  QCOMPARE(seen, (QStringList{QStringLiteral("Напоминальщик"), QString(), QStringLiteral("06:00"), QStringLiteral("05:00"),
                              QStringLiteral("OK"), QStringLiteral("Отмена"), QStringLiteral("декабрь")}));
  QCOMPARE(list->item(0)->text(), QStringLiteral("06.04.2002|>10:02|>Сдать приказ"));
  QCOMPARE(list->item(0)->checkState(), Qt::Checked);

  // One minute early nothing may be shown; at 10:02:00 the beep comes first, then the message.
  fake.clock.now = QDateTime(QDate(2002, 4, 6), QTime(10, 1, 0));
  window.Tick();
  QVERIFY(fake.dialogs.shown.isEmpty());
  fake.clock.now = QDateTime(QDate(2002, 4, 6), QTime(10, 2, 0));
  window.Tick();
  QCOMPARE(fake.dialogs.shown, (QStringList{QStringLiteral("Beep: default"),
                                             QStringLiteral("Message: Сдать приказ  [06.04.2002 10:02]")}));
  QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
  QCOMPARE(fake.desktop.notices.size(), 1);
  QCOMPARE(Named<QLabel>(window, "clockLabel")->text(), QStringLiteral("06.04.2002 10:02:00   (суббота)"));

  // Ticking it by hand makes it pending again, in the file at once.
  list->item(0)->setCheckState(Qt::Checked);
  // No tick comes between the check and this read, so the change of state itself must write the
  // file. The bytes are compared, which pins the CP1251 encoding and the CRLF ending too.
  QFile file(dir.filePath(QStringLiteral("!Alarm.txt")));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), EncodeCp1251(QStringLiteral("[+] 06.04.2002|>10:02|>Сдать приказ\r\n")));
}

void RemindersPageTest::theAgeingFieldTakesTypedTextWhenLeft() {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  window.show();
  window.activateWindow();
  // Focus moves only within an active window, and the field takes its text on losing focus.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  Named<QTabWidget>(window, "mainNotebook")->setCurrentIndex(1);
  auto* field = Named<TypedSpinBox>(window, "reminderAgeing");
  QVERIFY(field);
  auto* other = Named<QLineEdit>(window, "clientPath");
  // Text that is no number gives 90, and 1 is raised to 3. 400 becomes 356, yet 360 stays as
  // typed, so 356 is a replacement value and not the highest one accepted.
  const struct {
    const char* typed;
    int days;
  } cases[] = {{"abc", 90}, {"1", 3}, {"400", 356}, {"360", 360}};
  for (const auto& c : cases) {
    field->setFocus();
    field->SetText(QString::fromLatin1(c.typed));
    QCOMPARE(field->Text(), QString::fromLatin1(c.typed));
    other->setFocus();
    QCOMPARE(fake.session.options.reminderAgeing, c.days);
    QCOMPARE(field->Text(), QString::number(c.days));
  }
  // The last case left 360 in the options, so 90 here can only come from the double click.
  Q_EMIT field->DoubleClicked();
  QCOMPARE(fake.session.options.reminderAgeing, 90);
}

QTEST_MAIN(RemindersPageTest)
#include "reminders_page_test.moc"
