#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>
#include <QtTest>

#include "app/ini_file.h"
#include "app/ini_document.h"
#include "app/workspace.h"
#include "database/games.h"
#include "database/session.h"
#include "support/fake_session.h"
#include "texttools/cp1251.h"
#include "ui/main_window.h"

using namespace zunt;

namespace {

QStringList TabTitles(QTabWidget* tabs) {
  QStringList titles;
  for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
  return titles;
}

QStringList ActionTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* a : actions) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void editsInTheGridAndMemosAreStored();
  void showsEveryPageAndMenuAndSavesOnClose() {
    QTemporaryDir dir;
    test::FakeSession fake(dir.path());
    const Workspace& ws = fake.workspace;
    test::FakeDialogs& dialogs = fake.dialogs;
    Session& session = fake.session;
    {
      MainWindow window(session);
      QCOMPARE(window.windowTitle(), QStringLiteral("Zunt (Galaxy PLUS)"));
      QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.join(u'\n')));

      auto* main = window.findChild<QTabWidget*>(QStringLiteral("mainNotebook"));
      QCOMPARE(TabTitles(main), (QStringList{QStringLiteral("Игра"), QStringLiteral("Общее")}));
      auto* game = window.findChild<QTabWidget*>(QStringLiteral("gameNotebook"));
      QCOMPARE(TabTitles(game),
               (QStringList{QStringLiteral("Информация"), QStringLiteral("Договора"), QStringLiteral("JoinReports"),
                            QStringLiteral("Wall"), QStringLiteral("ДопИнфа"), QStringLiteral("Team"),
                            QStringLiteral("Настройка"), QStringLiteral("Служебная")}));
      QCOMPARE(game->currentIndex(), 1);
      auto* race = window.findChild<QTabWidget*>(QStringLiteral("raceNotebook"));
      QCOMPARE(TabTitles(race), (QStringList{QStringLiteral("Игра"), QStringLiteral("Почта"),
                                             QStringLiteral("Информация"), QStringLiteral("ШаблонПисьма")}));

      game->setCurrentIndex(7);
      QCOMPARE(game->currentIndex(), 1);
      QCOMPARE(dialogs.shown, QStringList{QStringLiteral("Message: Там нет ничего интересного :)")});
      dialogs.shown.clear();

      const QStringList menus = ActionTexts(window.menuBar()->actions());
      QCOMPARE(menus, (QStringList{QStringLiteral("Отчеты"), QStringLiteral("Сервис"), QStringLiteral("?")}));
      QCOMPARE(ActionTexts(window.menuBar()->actions()[1]->menu()->actions()),
               (QStringList{QStringLiteral("Настройки внешнего вида программы - по умолчанию"), QStringLiteral("-"),
                            QStringLiteral("Когда ближайшие игры"),
                            QStringLiteral("Упаковка и РеИндексация Базы Данных"), QStringLiteral("-"),
                            QStringLiteral("-"), QStringLiteral("Удалить ВСЕ из Базы Данных")}));
      QCOMPARE(ActionTexts(window.menuBar()->actions()[0]->menu()->actions()),
               QStringList{QStringLiteral("Импорт Отчетов")});
      auto* gamesMenu = window.findChild<QMenu*>(QStringLiteral("gamesMenu"));
      QCOMPARE(ActionTexts(gamesMenu->actions()),
               (QStringList{QStringLiteral("Новая Игра"), QStringLiteral("Список рас прочитать из отчета"),
                            QStringLiteral("Сохранить инфу по игре"), QStringLiteral("-"),
                            QStringLiteral("Обновить цвета переписки для всех игр-рас"), QStringLiteral("-"),
                            QStringLiteral("-"), QStringLiteral("Удалить игру из списка")}));
      auto* racesMenu = window.findChild<QMenu*>(QStringLiteral("racesMenu"));
      QStringList races = ActionTexts(racesMenu->actions());
      QCOMPARE(races.mid(0, 15),
               (QStringList{QStringLiteral("Это Ваша раса"), QStringLiteral("Список рас обновить из последнего отчета"),
                            QStringLiteral("Изменить пароль расы"), QStringLiteral("-"),
                            QStringLiteral("Обновить цвета переписки"), QStringLiteral("-"),
                            QStringLiteral("Положить в список для объединения отчетов"), QStringLiteral("-"),
                            QStringLiteral("Экспорт переписки"), QStringLiteral("-"), QStringLiteral("АвтоНастройка GComm"),
                            QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Очистить список рас"),
                            QStringLiteral("-")}));

      QStringList boxes;
      for (auto* box : window.findChildren<QGroupBox*>()) boxes << box->title();
      for (const char* title : {"Игры : ", "Расы : ", "Моя информация : ", "Информация от GM : ", "Опции : ",
                                "Шаблон письма : ", "Справочник опций : ", "Прочее : ", "Ходы : ", "Приказ : ",
                                "Отчет. Ход N : ", "Напоминальщик (общий) :  "})
        QVERIFY2(boxes.contains(QString::fromUtf8(title)), title);

      auto* import = window.findChild<QDialog*>(QStringLiteral("TDlgImport"));
      QVERIFY(import);
      QCOMPARE(import->windowTitle(), QStringLiteral("Буфер импорта"));
      auto* reportMenu = window.findChild<QMenu*>(QStringLiteral("reportMenu"));
      QCOMPARE(ActionTexts(reportMenu->actions()),
               (QStringList{QStringLiteral("Отчет запустить"), QStringLiteral("Текст отчета (посмотреть в NotePad)"),
                            QStringLiteral("Обновить на экране"), QStringLiteral("-"),
                            QStringLiteral("Запусть Bry_1.exe (анализ битв и бомбинга)"), QStringLiteral("-"),
                            QStringLiteral("Отправить отчет команде"), QStringLiteral("Отправить отчет на адрес"),
                            QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Отчет Удалить")}));

      window.close();
    }
    const auto bytes = QFile(ws.ProgramSettingsFile()).exists();
    QVERIFY(bytes);
    QFile ini(ws.ProgramSettingsFile());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QStringList sections = IniDocument::Parse(DecodeCp1251(ini.readAll())).SectionNames();
    for (const char* section : {"GCOMM", "BRY_1", "ALARM", "PROPERTY_PRG", "COMMON", "VERSION"})
      QVERIFY2(sections.contains(QString::fromLatin1(section)), section);
    QCOMPARE(ReadIniString(ws.ProgramSettingsFile(), QStringLiteral("VERSION"), QStringLiteral("Version"), QString()),
             QStringLiteral("1.20  (06.04.2002)"));
    QCOMPARE(ReadIniString(ws.ProgramSettingsFile(), QStringLiteral("COMMON"), QStringLiteral("LastTimeQuit"), QString()),
             QStringLiteral("06.04.2002 10:00:00"));
    for (const char* folder : {"!!Import", "!!Export", "!ZIP", "!ANY"}) QVERIFY(QDir(dir.path()).exists(QString::fromLatin1(folder)));
  }
};

void MainWindowTest::editsInTheGridAndMemosAreStored() {
  QTemporaryDir dir;
  test::FakeSession fake(dir.path());
  test::FakeDialogs& dialogs = fake.dialogs;
  Session& session = fake.session;
  MainWindow window(session);
  window.show();
  for (const char* game : {"Alpha", "Beta"}) {
    dialogs.inputs.push_back(QString::fromLatin1(game));
    QVERIFY(RunCommand(session, [&] { NewGame(session); }));
  }
  auto* grid = window.findChild<QTableView*>(QStringLiteral("gamesGrid"));
  QVERIFY(grid);
  // Typing a note into the first game's cell stores it through the table.
  const QModelIndex cell = grid->model()->index(0, 3);
  grid->setCurrentIndex(cell);
  grid->edit(cell);
  QTest::qWait(10);
  auto* editor = grid->findChild<QLineEdit*>();
  QVERIFY(editor);
  editor->setText(QStringLiteral("заметка"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(10);
  QCOMPARE(session.tables.games.ValueAt(0, 4).toString(), QStringLiteral("заметка"));
  QCOMPARE(session.Game(), QStringLiteral("Alpha"));

  // Text typed into a memo goes into the record and is stored by the next move.
  const QList<QPlainTextEdit*> memos = window.findChildren<QPlainTextEdit*>();
  QPlainTextEdit* info = nullptr;
  for (auto* m : memos)
    if (auto* box = qobject_cast<QGroupBox*>(m->parentWidget()); box && box->title() == QStringLiteral("Моя информация : "))
      info = m;
  QVERIFY(info);
  info->setFocus();
  info->insertPlainText(QStringLiteral("строка один"));
  QVERIFY(session.tables.games.IsEditing());
  grid->setCurrentIndex(grid->model()->index(1, 0));  // the player clicks the next game
  QVERIFY(!session.tables.games.IsEditing());
  QCOMPARE(session.tables.games.ValueAt(0, session.tables.games.Def().FieldIndex(QStringLiteral("INFO"))).toString(),
           QStringLiteral("строка один"));
  QCOMPARE(info->toPlainText(), QString());
  QCOMPARE(session.Game(), QStringLiteral("Beta"));
  QCOMPARE(grid->currentIndex().row(), 1);
  QVERIFY2(dialogs.shown.size() == 2, qPrintable(dialogs.shown.join(u'\n')));
  window.close();
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
