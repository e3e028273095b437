// The main window driven as a player drives it: menus fired by their object
// names, typing into fields and grids, clicks on the notebooks.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "app/ini_document.h"
#include "app/ini_file.h"
#include "app/workspace.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/session/session.h"
#include "reports/report_fixture.h"
#include "support/fake_session.h"
#include "texttools/cp1251.h"
#include "commands/reports/report_forwarding.h"
#include "ui/main_window.h"
#include "ui/menu_items.h"
#include "ui/table_grid.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

// The cell editor a grid has open now.
QLineEdit* OpenEditor(QTableView* grid) {
  for (auto* editor : grid->findChildren<QLineEdit*>()) {
    if (editor->isVisible()) return editor;
  }
  return nullptr;
}

// The text box inside the group of that title.
QPlainTextEdit* MemoInBox(QWidget& window, const QString& title) {
  for (auto* memo : window.findChildren<QPlainTextEdit*>())
    if (auto* box = qobject_cast<QGroupBox*>(memo->parentWidget()); box && box->title() == title) return memo;
  return nullptr;
}

// A window over a fresh workspace with one game, shown.
struct Window {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  Session& s = fake.session;
  FakeDialogs& dialogs = fake.dialogs;

  explicit Window(const QStringList& games = {QStringLiteral("Alpha")}) {
    window.show();
    for (const QString& game : games) {
      dialogs.inputs.push_back(game);
      ActionNamed(window, "newGame")->trigger();
    }
    dialogs.shown.clear();
  }
  QString Stored(const QString& sql) {
    QSqlQuery q = s.store->Run(sql);
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
  }
  void ClickTab(const char* notebook, int index) {
    QTabBar* bar = Named<QTabWidget>(window, notebook)->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
  void ShowGamePage(int page) { Named<QTabWidget>(window, "gameNotebook")->setCurrentIndex(page); }
  // The first game's races Lyra and Vega; Vega, with a report of turn 5 (so
  // its turn list has an entry), is the player's race; the team nick is Bob.
  void GiveThePlayersRace() {
    const QString game = s.Game();
    s.insertAllowed = true;
    for (const char* race : {"Lyra", "Vega"}) s.tables.races.Append({game, QString::fromLatin1(race)});
    s.insertAllowed = false;
    const QString folder = dir.path() + u'/' + game + QStringLiteral("/Vega/");
    QDir().mkpath(folder);
    QFile report(folder + QStringLiteral("005-Vega.rep"));
    QVERIFY(report.open(QIODevice::WriteOnly));
    report.write(ReportText(QStringLiteral("Vega"), game, 5));
    report.close();
    auto* races = Named<QTableView>(window, "racesGrid");
    races->setCurrentIndex(races->model()->index(1, 0));
    QCOMPARE(s.Race(), QStringLiteral("Vega"));
    dialogs.inputs.push_back(QStringLiteral("pw"));
    dialogs.okCancel = {false};
    ActionNamed(window, "makeYourRace")->trigger();
    QCOMPARE(s.yourRace, QStringLiteral("Vega"));
    auto* nick = Named<QLineEdit>(window, "nickField");
    nick->setText(QStringLiteral("Bob"));
    Q_EMIT nick->textEdited(QStringLiteral("Bob"));
    dialogs.shown.clear();
  }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsEveryPageAndMenuAndSavesOnClose();
  void menuActionsRunTheirCommandsByName();
  void editsInTheGridAndMemosAreStored();
  void aDateTypedIntoTheSettingsFieldIsStored();
  void aClickOnTheMainNotebookStoresPendingEdits();
  void insertOnTheOptionsGridGivesARowToTypeInto();
  void theOptionColumnShowsTheCataloguesCurrentName();
  void columnsAreNeverNarrowerThanTheirCaptions();
  void aNewPlayerIsShownTheWayAndTheKeys();
  void everyActionHasANameOfItsOwn();
  void theNameCheckFindsWhatIsWrong_data();
  void theNameCheckFindsWhatIsWrong();
  void theShortcutsAreOnTheirRows();
  void aSendActsOnlyOnARecordByMenuAndByKey_data();
  void aSendActsOnlyOnARecordByMenuAndByKey();
  void theCommandsOnARecordWaitForOne();
  void theGeneralPagesWidgetsRunTheirCommands();
  void aClickOnAReportSelectsIt();
};

void MainWindowTest::showsEveryPageAndMenuAndSavesOnClose() {
  QTemporaryDir dir;
  FakeSession fake(dir.path());
  const Workspace& ws = fake.workspace;
  FakeDialogs& dialogs = fake.dialogs;
  {
    MainWindow window(fake.session);
    QCOMPARE(window.windowTitle(), QStringLiteral("Zunt (Galaxy PLUS)"));
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.join(u'\n')));

    QCOMPARE(TabTitles(Named<QTabWidget>(window, "mainNotebook")), (QStringList{QStringLiteral("Игра"), QStringLiteral("Общее")}));
    auto* game = Named<QTabWidget>(window, "gameNotebook");
    QCOMPARE(TabTitles(game),
             (QStringList{QStringLiteral("Информация"), QStringLiteral("Договора"), QStringLiteral("JoinReports"),
                          QStringLiteral("Wall"), QStringLiteral("ДопИнфа"), QStringLiteral("Team"),
                          QStringLiteral("Настройка"), QStringLiteral("Служебная"), QStringLiteral("Графики")}));
    QCOMPARE(game->currentIndex(), 1);
    QCOMPARE(TabTitles(Named<QTabWidget>(window, "raceNotebook")),
             (QStringList{QStringLiteral("Игра"), QStringLiteral("Почта"), QStringLiteral("Информация"),
                          QStringLiteral("ШаблонПисьма")}));
    QCOMPARE(TabTitles(Named<QTabWidget>(window, "teamNotebook")), (QStringList{QStringLiteral("Почта"), QStringLiteral("Список")}));

    game->setCurrentIndex(7);
    QCOMPARE(game->currentIndex(), 1);
    QCOMPARE(dialogs.shown, QStringList{QStringLiteral("Message: Там нет ничего интересного :)")});
    dialogs.shown.clear();

    QCOMPARE(ActionTexts(window.menuBar()->actions()), (QStringList{QStringLiteral("Отчеты"), QStringLiteral("Сервис"), QStringLiteral("?")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "serviceMenu")->actions()),
             (QStringList{QStringLiteral("Настройки внешнего вида программы - по умолчанию"), QStringLiteral("-"),
                          QStringLiteral("Когда ближайшие игры"), QStringLiteral("Поиск…"),
                          QStringLiteral("Назад, к месту до перехода"), QStringLiteral("Упаковка и РеИндексация Базы Данных"),
                          QStringLiteral("-"), QStringLiteral("Резервная копия…"), QStringLiteral("Восстановить из копии…"),
                          QStringLiteral("Копии при закрытии…"), QStringLiteral("-"),
                          QStringLiteral("Удалить ВСЕ из Базы Данных")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "reportsMenu")->actions()),
             (QStringList{QStringLiteral("Импорт Отчетов"), QStringLiteral("Открыть папку !!Import"), QStringLiteral("-"),
                          QStringLiteral("Обновить списки на экране")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "gamesMenu")->actions()),
             (QStringList{QStringLiteral("Новая Игра"), QStringLiteral("Список рас прочитать из отчета"),
                          QStringLiteral("Сохранить инфу по игре"), QStringLiteral("-"),
                          QStringLiteral("Обновить цвета переписки для всех игр-рас"), QStringLiteral("-"),
                          QStringLiteral("-"), QStringLiteral("Удалить игру из списка")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "racesMenu")->actions()).mid(0, 15),
             (QStringList{QStringLiteral("Это Ваша раса"), QStringLiteral("Список рас обновить из последнего отчета"),
                          QStringLiteral("Изменить пароль расы"), QStringLiteral("-"),
                          QStringLiteral("Обновить цвета переписки"), QStringLiteral("-"),
                          QStringLiteral("Положить в список для объединения отчетов"), QStringLiteral("-"),
                          QStringLiteral("Экспорт переписки"), QStringLiteral("-"), QStringLiteral("АвтоНастройка GComm"),
                          QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Очистить список рас"),
                          QStringLiteral("-")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "exportLettersMenu")->actions()),
             (QStringList{QStringLiteral("по этой расе"), QStringLiteral("по всем расам")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "reportMenu")->actions()),
             (QStringList{QStringLiteral("Отчет запустить"), QStringLiteral("Текст отчета (посмотреть в NotePad)"),
                          QStringLiteral("Обновить на экране"), QStringLiteral("-"),
                          QStringLiteral("Запусть Bry_1.exe (анализ битв и бомбинга)"), QStringLiteral("-"),
                          QStringLiteral("Отправить отчет команде"), QStringLiteral("Отправить отчет на адрес"),
                          QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Отчет Удалить")}));

    QCOMPARE(ActionTexts(Named<QMenu>(window, "orderMenu")->actions()),
             (QStringList{QStringLiteral("Новый приказ"),
                          QStringLiteral("Отправить (положить в Clipboard  и вызвать почтовую программу)"),
                          QStringLiteral("Обновить на экране"), QStringLiteral("Открыть в NotePad"),
                          QStringLiteral("Удалить Приказ")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "newOrderMenu")->actions()),
             (QStringList{QStringLiteral("пустой"), QStringLiteral("запрос на информацию по игре")}));
    QCOMPARE(ActionTexts(Named<QMenu>(window, "joinMenu")->actions()),
             (QStringList{QStringLiteral("Объединить отчеты по списку рас (главная раса - текущая)"),
                          QStringLiteral("Удалить расу из списка"), QStringLiteral("Очистить список")}));

    QStringList boxes;
    for (auto* box : window.findChildren<QGroupBox*>()) boxes << box->title();
    for (const char* title : {"Игры : ", "Расы : ", "Моя информация : ", "Информация от GM : ", "Опции : ",
                              "Шаблон письма : ", "Справочник опций : ", "Прочее : ", "Ходы : ", "Приказ : ",
                              "Отчет. Ход N : ", "Напоминальщик (общий) :  ", "Информация по расе :  ",
                              "Шаблон письма (от имени расы : ) ", "Стенка : "})
      QVERIFY2(boxes.contains(QString::fromUtf8(title)), title);

    // The import buffer, made when first opened.
    QVERIFY(!window.findChild<QDialog*>(QStringLiteral("TDlgImport")));
    QString import;
    QTimer::singleShot(50, [&] {
      auto* buffer = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!buffer) return;
      import = buffer->objectName() + u' ' + buffer->windowTitle();
      buffer->reject();
    });
    ActionNamed(window, "importReports")->trigger();
    QCOMPARE(import, QStringLiteral("TDlgImport Буфер импорта"));
    window.close();
  }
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

// The menus' wiring itself: each action found by its name runs its command
// with its questions and messages.
void MainWindowTest::menuActionsRunTheirCommandsByName() {
  Window w(QStringList{});
  w.dialogs.inputs.push_back(QStringLiteral(" Alpha "));
  ActionNamed(w.window, "newGame")->trigger();
  QCOMPARE(w.s.Game(), QStringLiteral("Alpha"));
  QCOMPARE(w.dialogs.shown, QStringList{QStringLiteral("Input: Новая игра | Введите имя партии | ")});
  QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Alpha"));

  w.dialogs.shown.clear();
  ActionNamed(w.window, "packDatabase")->trigger();
  QCOMPARE(w.dialogs.shown, (QStringList{QStringLiteral("Beep: default"), QStringLiteral("Message: Готово !")}));

  w.dialogs.shown.clear();
  w.dialogs.okCancel = {true, false};
  ActionNamed(w.window, "deleteGame")->trigger();
  QCOMPARE(w.dialogs.shown.last(), QStringLiteral("Message: Отказ Пользователя от удаления"));
  QCOMPARE(w.s.tables.games.Count(), 1);

  // The import shows its buffer; closing it with Cancel imports nothing.
  w.dialogs.shown.clear();
  QString greeting;
  QTimer::singleShot(50, [&] {
    auto* buffer = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!buffer) return;
    greeting = buffer->findChild<QLabel*>()->text();
    buffer->reject();
  });
  ActionNamed(w.window, "importReports")->trigger();
  QCOMPARE(greeting, QStringLiteral("Привет, сделай что-нибудь ..."));
  QVERIFY(w.dialogs.shown.isEmpty());

  w.dialogs.okCancel = {true, true};
  ActionNamed(w.window, "deleteEverything")->trigger();
  QCOMPARE(w.dialogs.shown.last(), QStringLiteral("Message: Готово ! Но все каталоги с играми удалите самостоятельно !"));
  QVERIFY(w.s.tables.games.IsEmpty());
  QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Zunt"));
  // With no games the coming turns show the moment alone.
  QStringList seen;
  QTimer::singleShot(50, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (auto* label : dialog->findChildren<QLabel*>()) seen << label->text();
    seen << QString::number(dialog->findChild<QListWidget*>()->count());
    dialog->accept();
  });
  ActionNamed(w.window, "comingTurns")->trigger();
  QCOMPARE(seen, (QStringList{QStringLiteral("В ближайшее время ходопроизводство в след.партиях :"),
                              QStringLiteral("Сейчас : 06.04.2002 10:00:00   (суббота)"), QStringLiteral("0")}));
}

void MainWindowTest::editsInTheGridAndMemosAreStored() {
  Window w({QStringLiteral("Alpha"), QStringLiteral("Beta")});
  auto* grid = Named<QTableView>(w.window, "gamesGrid");
  QVERIFY(grid);
  w.s.tables.games.First();
  // Typing a note into the first game's cell stores it through the table.
  const QModelIndex cell = grid->model()->index(0, 3);
  grid->setCurrentIndex(cell);
  grid->edit(cell);
  QTest::qWait(10);
  QLineEdit* editor = OpenEditor(grid);
  QVERIFY(editor);
  editor->setText(QStringLiteral("заметка"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_COMPARE(w.Stored(QStringLiteral("SELECT PRIM FROM games WHERE GAME = 'Alpha'")), QStringLiteral("заметка"));
  QCOMPARE(w.s.Game(), QStringLiteral("Alpha"));

  // A date typed into a cell is read as a date; a text that is none is
  // refused with its message.
  const QModelIndex start = grid->model()->index(0, 4);
  QVERIFY(grid->model()->setData(start, QStringLiteral("06/04/02"), Qt::EditRole));
  QTRY_COMPARE(w.Stored(QStringLiteral("SELECT DATESTART FROM games WHERE GAME = 'Alpha'")), QStringLiteral("2002-04-06"));
  QVERIFY(grid->model()->setData(start, QStringLiteral("завтра"), Qt::EditRole));
  QTRY_VERIFY(!w.dialogs.shown.isEmpty());
  QCOMPARE(w.dialogs.shown.last(),
           QStringLiteral("Message: Неверная дата : \"завтра\" (поле \"ДатаСтарта\"). Дата пишется так : 06.04.2002"));
  QCOMPARE(w.s.tables.games.ValueAt(0, fields::kDateStart).toDate(), QDate(2002, 4, 6));

  // Text typed into a memo goes into the record and is stored by the next move.
  QPlainTextEdit* info = MemoInBox(w.window, QStringLiteral("Моя информация : "));
  QVERIFY(info);
  info->setFocus();
  info->insertPlainText(QStringLiteral("строка один"));
  QVERIFY(w.s.tables.games.IsEditing());
  grid->setCurrentIndex(grid->model()->index(1, 0));  // the player clicks the next game
  QVERIFY(!w.s.tables.games.IsEditing());
  QCOMPARE(w.s.tables.games.ValueAt(0, fields::kInfo).toString(), QStringLiteral("строка один"));
  QCOMPARE(info->toPlainText(), QString());
  QCOMPARE(w.s.Game(), QStringLiteral("Beta"));
  QCOMPARE(grid->currentIndex().row(), 1);
}

// Typing a date into "Дата старта = " stores it; half a date never is, and
// changing a stored date keeps a date.
void MainWindowTest::aDateTypedIntoTheSettingsFieldIsStored() {
  Window w;
  w.ShowGamePage(6);
  auto* field = Named<QLineEdit>(w.window, "fieldDATESTART");
  QVERIFY(field);
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("06.04.2002"));
  QCOMPARE(field->text(), QStringLiteral("06.04.2002"));
  w.ClickTab("mainNotebook", 0);  // any click of a command stores the record
  QCOMPARE(w.Stored(QStringLiteral("SELECT DATESTART FROM games")), QStringLiteral("2002-04-06"));
  QCOMPARE(field->text(), QStringLiteral("06.04.2002"));

  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("07/04/2002"));
  QTest::keyClick(field, Qt::Key_Return);  // read when the field is left with Enter
  QCOMPARE(field->text(), QStringLiteral("07.04.2002"));
  w.ClickTab("mainNotebook", 0);
  QCOMPARE(w.Stored(QStringLiteral("SELECT DATESTART FROM games")), QStringLiteral("2002-04-07"));

  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("32.13.2002"));
  QTest::keyClick(field, Qt::Key_Return);
  QCOMPARE(w.dialogs.shown.last(),
           QStringLiteral("Message: Неверная дата : \"32.13.2002\" (поле \"ДатаСтарта\"). Дата пишется так : 06.04.2002"));
  QTest::keyClick(field, Qt::Key_Escape);  // back to the stored date
  QCOMPARE(field->text(), QStringLiteral("07.04.2002"));
  w.ClickTab("mainNotebook", 0);
  QCOMPARE(w.Stored(QStringLiteral("SELECT DATESTART FROM games")), QStringLiteral("2002-04-07"));
}

void MainWindowTest::aClickOnTheMainNotebookStoresPendingEdits() {
  Window w;
  w.ShowGamePage(0);
  QPlainTextEdit* info = MemoInBox(w.window, QStringLiteral("Моя информация : "));
  QVERIFY(info);
  info->setFocus();
  info->insertPlainText(QStringLiteral("заметки"));
  QVERIFY(w.s.tables.games.IsEditing());
  w.ClickTab("mainNotebook", 1);
  QVERIFY(!w.s.tables.games.IsEditing());
  QCOMPARE(w.Stored(QStringLiteral("SELECT INFO FROM games")), QStringLiteral("заметки"));
}

// Insert on the options grid shows a new row with its editor open; a row
// left untouched is not stored by the next action.
void MainWindowTest::insertOnTheOptionsGridGivesARowToTypeInto() {
  Window w;
  w.ShowGamePage(6);
  auto* grid = Named<TableGrid>(w.window, "optionsGrid");
  QVERIFY(grid);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  QCOMPARE(grid->model()->rowCount(), 1);
  QVERIFY(w.s.tables.options.IsEditing());
  QVERIFY(OpenEditor(grid));

  w.ClickTab("gameNotebook", 6);  // the next action
  QCOMPARE(grid->model()->rowCount(), 0);
  QCOMPARE(w.Stored(QStringLiteral("SELECT COUNT(*) FROM OptGame")), QStringLiteral("0"));

  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  QLineEdit* editor = OpenEditor(grid);
  QVERIFY(editor);
  editor->setText(QStringLiteral("5"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_COMPARE(w.Stored(QStringLiteral("SELECT CODEOPTION || '/' || NAMEOPTION || '/' || GAME FROM OptGame")),
               QStringLiteral("5/???/Alpha"));
  QCOMPARE(grid->model()->rowCount(), 1);
}

// "Опция" is looked up in the catalogue, so a renamed option shows its new name.
void MainWindowTest::theOptionColumnShowsTheCataloguesCurrentName() {
  Window w;
  Table& catalogue = w.s.tables.catalogue;
  catalogue.Append({5, QStringLiteral("Союзы")});
  w.s.tables.options.Append({QStringLiteral("Alpha"), true, 5});
  auto* grid = Named<TableGrid>(w.window, "optionsGrid");
  const QModelIndex name = grid->model()->index(0, 1);
  QCOMPARE(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Опция"));
  QCOMPARE(name.data().toString(), QStringLiteral("Союзы"));
  catalogue.First();
  catalogue.SetText(fields::kNameOption, QStringLiteral("Альянсы"));
  catalogue.Post();
  QCOMPARE(name.data().toString(), QStringLiteral("Альянсы"));
  catalogue.Delete();
  QCOMPARE(name.data().toString(), QString());
}

void MainWindowTest::columnsAreNeverNarrowerThanTheirCaptions() {
  Window w;
  for (const char* name : {"gamesGrid", "racesGrid", "treatyGrid"}) {
    auto* grid = Named<QTableView>(w.window, name);
    QVERIFY(grid);
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
      QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
               qPrintable(grid->model()->headerData(c, Qt::Horizontal).toString()));
  }
}

void MainWindowTest::aNewPlayerIsShownTheWayAndTheKeys() {
  Window w{QStringList{}};
  w.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.window));
  auto* hint = Named<QLabel>(w.window, "gamesHint");
  QVERIFY(hint && hint->isVisible());
  QVERIFY(hint->text().contains(QStringLiteral("«Новая Игра»")) && hint->text().contains(QStringLiteral("Ctrl+N")) &&
          hint->text().contains(QStringLiteral("«!!\u2060Import»")));
  // The shortcuts are shown in the menus.
  const struct {
    const char* action;
    const char* keys;
  } shortcuts[] = {{"newGame", "Ctrl+N"},       {"importReports", "Ctrl+I"}, {"rereadLists", "F5"},
                   {"newEmptyOrder", "Ctrl+Shift+N"}, {"sendOrder", "Ctrl+Return"}, {"sendLetter", "Ctrl+Return"},
                   {"wallSend", "Ctrl+Return"},   {"teamSend", "Ctrl+Return"}};
  for (const auto& c : shortcuts)
    QCOMPARE(ActionNamed(w.window, c.action)->shortcut().toString(), QString::fromLatin1(c.keys));

  // Ctrl+N from anywhere in the window makes the game; the hint goes.
  w.dialogs.inputs.push_back(QStringLiteral("Alpha"));
  QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(w.s.tables.games.Count(), 1);
  QVERIFY(!hint->isVisible());
  // Shift+F10 opens the focused list's pop-up menu, as the Menu key does.
  auto* games = Named<QTableView>(w.window, "gamesGrid");
  games->setFocus();
  auto* gamesMenu = Named<QMenu>(w.window, "gamesMenu");
  QTest::keyClick(games, Qt::Key_F10, Qt::ShiftModifier);
  QTRY_VERIFY(gamesMenu->isVisible());
  gamesMenu->close();
  ActionNamed(w.window, "openImportFolder")->trigger();
  QCOMPARE(w.fake.desktop.openedDocuments, QStringList{w.fake.workspace.ProgramSubFolder(QStringLiteral("!!Import"))});

  // Ctrl+Return sends from the list that has the focus: here the letters,
  // nothing while there is none, refused as the letter is not outgoing.
  w.GiveThePlayersRace();
  w.ClickTab("raceNotebook", 1);
  auto* mails = Named<QTableView>(w.window, "mailGrid");
  QVERIFY(mails);
  mails->setFocus();
  w.dialogs.shown.clear();
  QTest::keyClick(mails, Qt::Key_Return, Qt::ControlModifier);
  QVERIFY2(w.dialogs.shown.isEmpty(), qPrintable(w.dialogs.shown.join(u'\n')));
  ActionNamed(w.window, "recordIncomingLetter")->trigger();
  mails->setFocus();
  QTest::keyClick(mails, Qt::Key_Return, Qt::ControlModifier);
  QCOMPARE(w.dialogs.shown, QStringList{QStringLiteral("Message: Бестолочь! Это не исходящее письмо.")});
}

void MainWindowTest::everyActionHasANameOfItsOwn() {
  Window w;
  MakeEveryPage(w.window);
  QCOMPARE(ActionNameFaults(w.window), QStringList());
  // The check reaches the menus deep inside the notebooks: a name used
  // again there, and an action left without one, are found.
  Named<QMenu>(w.window, "mailMenu")->addAction(QStringLiteral("Again"))->setObjectName(QStringLiteral("wallSend"));
  Named<QMenu>(w.window, "newOrderMenu")->addAction(QStringLiteral("Nameless"));
  QCOMPARE(ActionNameFaults(w.window), (QStringList{QStringLiteral("action \"Nameless\" has no object name"),
                                                    QStringLiteral("2 actions are named \"wallSend\"")}));
}

Q_DECLARE_METATYPE(std::function<void(QWidget&, Session&)>)

void MainWindowTest::theNameCheckFindsWhatIsWrong_data() {
  using Build = std::function<void(QWidget&, Session&)>;
  QTest::addColumn<Build>("build");
  QTest::addColumn<QStringList>("faults");
  const auto menu = [](QWidget& root, const char* name) {
    auto* m = new QMenu(&root);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  const auto action = [](QMenu* m, const char* caption, const char* name) {
    m->addAction(QString::fromLatin1(caption))->setObjectName(QString::fromLatin1(name));
  };
  QTest::newRow("all named") << Build([=](QWidget& r, Session&) {
    QMenu* m = menu(r, "m");
    action(m, "A", "a");
    m->addSeparator();
    action(m, "B", "b");
  }) << QStringList();
  QTest::newRow("no name") << Build([=](QWidget& r, Session&) { action(menu(r, "m"), "A", ""); })
                           << QStringList{QStringLiteral("action \"A\" has no object name")};
  QTest::newRow("one name twice, in two menus") << Build([=](QWidget& r, Session&) {
    action(menu(r, "m"), "A", "a");
    action(menu(r, "n"), "B", "a");
  }) << QStringList{QStringLiteral("2 actions are named \"a\"")};
  QTest::newRow("a sub-menu's action named by its menu") << Build([=](QWidget& r, Session&) {
    AddSubMenu(menu(r, "m"), QStringLiteral("sub"), QStringLiteral("Sub"));
  }) << QStringList();
  QTest::newRow("a sub-menu's action left without a name") << Build([=](QWidget& r, Session&) {
    menu(r, "m")->addMenu(QStringLiteral("Sub"))->setObjectName(QStringLiteral("sub"));
  }) << QStringList{QStringLiteral("action \"Sub\" has no object name")};
  QTest::newRow("an action shown nowhere") << Build([](QWidget& r, Session&) { new QAction(&r); }) << QStringList();
  QTest::newRow("Qt's own part") << Build([](QWidget& r, Session&) {
    auto* button = new QWidget(&r);
    button->setObjectName(QStringLiteral("qt_part"));
    (new QMenu(button))->addAction(QStringLiteral("January"));
  }) << QStringList();
  QTest::newRow("our menu on a page of Qt's own page stack") << Build([=](QWidget& r, Session&) {
    auto* stack = new QWidget(&r);
    stack->setObjectName(QStringLiteral("qt_tabwidget_stackedwidget"));
    auto* page = new QWidget(stack);
    (new QMenu(page))->addAction(QStringLiteral("A"));
  }) << QStringList{QStringLiteral("action \"A\" has no object name")};
#ifdef NDEBUG
  // A debug build stops at the row itself.
  QTest::newRow("a table row without a name") << Build([=](QWidget& r, Session& s) {
    AddMenuItems(menu(r, "m"), s, {{QString(), QStringLiteral("Row"), [](Session&) {}}});
  }) << QStringList{QStringLiteral("action \"Row\" has no object name")};
#endif
}

void MainWindowTest::theNameCheckFindsWhatIsWrong() {
  QFETCH(std::function<void(QWidget&, Session&)>, build);
  QFETCH(QStringList, faults);
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  QWidget root;
  build(root, fake.session);
  QCOMPARE(ActionNameFaults(root), faults);
}

// Each shortcut on its row's action and no other, shown in the row's menu,
// working window-wide or only on the list whose pop-up menu holds it.
void MainWindowTest::theShortcutsAreOnTheirRows() {
  Window w;
  MakeEveryPage(w.window);
  const struct {
    const char* action;
    const char* keys;
    const char* menu;
    const char* list;  // nullptr: window-wide
  } cases[] = {
      {"newGame", "Ctrl+N", "gamesMenu", nullptr},
      {"importReports", "Ctrl+I", "reportsMenu", nullptr},
      {"rereadLists", "F5", "reportsMenu", nullptr},
      {"searchRecords", "Ctrl+F", "serviceMenu", nullptr},
      {"searchBack", "Alt+Left", "serviceMenu", nullptr},
      {"newEmptyOrder", "Ctrl+Shift+N", "newOrderMenu", nullptr},
      {"sendOrder", "Ctrl+Return", "orderMenu", "orderList"},
      {"sendLetter", "Ctrl+Return", "mailMenu", "mailGrid"},
      {"wallSend", "Ctrl+Return", "wallMenu", "wallGrid"},
      {"teamSend", "Ctrl+Return", "teamMenu", "teamGrid"},
  };
  QMap<QString, QString> expected, found;
  for (const auto& c : cases) expected[QString::fromLatin1(c.action)] = QString::fromLatin1(c.keys);
  for (QAction* a : w.window.findChildren<QAction*>())
    if (!a->shortcut().isEmpty()) found[a->objectName()] = a->shortcut().toString();
  QCOMPARE(found, expected);
  for (const auto& c : cases) {
    QAction* action = ActionNamed(w.window, c.action);
    QVERIFY2(Named<QMenu>(w.window, c.menu)->actions().contains(action), c.action);
    const QList<QObject*> shownIn = action->associatedObjects();
    if (c.list) {
      QCOMPARE(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);
      QVERIFY2(shownIn.contains(Named<QWidget>(w.window, c.list)), c.action);
      QVERIFY2(!w.window.actions().contains(action), c.action);
    } else {
      QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
      QVERIFY2(w.window.actions().contains(action), c.action);
    }
  }
}

// What a send needs: the page its list is on, and a record made by the
// page's own command.
struct SendCase {
  const char* send;
  const char* list;
  const char* menu;
  const char* notebook;
  int page;
  const char* record;  // the action that makes an outgoing record
  const char* text;    // the editor of the record, where the key works too
  std::function<void(Window&)> removeRecord;
};
Q_DECLARE_METATYPE(SendCase)

void MainWindowTest::aSendActsOnlyOnARecordByMenuAndByKey_data() {
  QTest::addColumn<SendCase>("c");
  const auto deleteCurrent = [](Table Tables::*table) { return [table](Window& w) { (w.s.tables.*table).Delete(); }; };
  QTest::newRow("order") << SendCase{"sendOrder", "orderList", "orderMenu", "raceNotebook", 0, "newEmptyOrder",
                                     "orderText", [](Window& w) {
                                       w.dialogs.okCancel = {true};
                                       ActionNamed(w.window, "deleteOrder")->trigger();
                                     }};
  QTest::newRow("letter") << SendCase{"sendLetter", "mailGrid", "mailMenu", "raceNotebook", 1, "newLetter",
                                      "letterText", deleteCurrent(&Tables::mails)};
  QTest::newRow("wall") << SendCase{"wallSend", "wallGrid", "wallMenu", "gameNotebook", 3, "wallNewOwn",
                                    "wallText", deleteCurrent(&Tables::wall)};
  QTest::newRow("team") << SendCase{"teamSend", "teamGrid", "teamMenu", "gameNotebook", 5, "teamNewOwn",
                                    "teamText", deleteCurrent(&Tables::team)};
}

// Disabled in its menu while its list is empty, enabled once the list has
// a record; Ctrl+Return, from the list or from the record's text, follows
// the list as it is at the key press, not as the menu last showed it (also
// the commands' refusals stay unsaid).
void MainWindowTest::aSendActsOnlyOnARecordByMenuAndByKey() {
  QFETCH(SendCase, c);
  Window w;
  w.GiveThePlayersRace();
  w.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.window));
  Named<QTabWidget>(w.window, c.notebook)->setCurrentIndex(c.page);
  auto* list = Named<QAbstractItemView>(w.window, c.list);
  auto* menu = Named<QMenu>(w.window, c.menu);
  QAction* send = ActionNamed(w.window, c.send);
  QVERIFY(list && menu && send);
  QList<QByteArray>& requests = w.fake.desktop.mailRequests;
  const auto enabledInMenu = [&] {
    menu->popup(list->mapToGlobal(QPoint(4, 4)));
    const bool enabled = send->isEnabled();
    menu->close();
    return enabled;
  };
  const auto pressSend = [&](QWidget* on) {
    on->setFocus();
    QTest::keyClick(on, Qt::Key_Return, Qt::ControlModifier);
  };

  QVERIFY(!enabledInMenu());
  pressSend(list);
  QVERIFY(requests.isEmpty());
  QVERIFY2(w.dialogs.Said().isEmpty(), qPrintable(w.dialogs.Said().join(u'\n')));

  ActionNamed(w.window, c.record)->trigger();
  w.dialogs.shown.clear();
  pressSend(Named<QWidget>(w.window, "racesGrid"));  // another list: not its key
  QVERIFY(requests.isEmpty());
  pressSend(list);
  QCOMPARE(requests.size(), 1);
  QVERIFY(enabledInMenu());
  auto* text = Named<QPlainTextEdit>(w.window, c.text);
  const QString written = text->toPlainText();
  pressSend(text);
  QCOMPARE(requests.size(), 2);
  QVERIFY(text->hasFocus());
  QCOMPARE(text->toPlainText(), written);  // the key sent; it typed nothing

  // Fired by name, it looks at the list as it is now.
  c.removeRecord(w);
  w.dialogs.shown.clear();
  send->trigger();
  QCOMPARE(requests.size(), 2);
  pressSend(list);
  pressSend(text);
  QCOMPARE(requests.size(), 2);
  QVERIFY(!enabledInMenu());
  QVERIFY2(w.dialogs.Said().isEmpty(), qPrintable(w.dialogs.Said().join(u'\n')));
}

// The commands on the current record (or emptying a list) are disabled in
// their menus while the list is empty; the others are not.
void MainWindowTest::theCommandsOnARecordWaitForOne() {
  Window w{QStringList{}};
  const struct {
    const char* menu;
    QStringList actions;
    bool waits;  // for a record
  } cases[] = {
      {"gamesMenu", {QStringLiteral("deleteGame")}, true},
      {"gamesMenu", {QStringLiteral("newGame")}, false},
      {"racesMenu",
       {QStringLiteral("makeYourRace"), QStringLiteral("changeRacePassword"), QStringLiteral("addToJoinList"),
        QStringLiteral("clearRaces")},
       true},
      {"racesMenu", {QStringLiteral("refreshLetterMarks")}, false},
      {"reportMenu",
       {QStringLiteral("openReport"), QStringLiteral("viewReportText"), QStringLiteral("runAnalyser"),
        QStringLiteral("sendReportToTeam"), QStringLiteral("sendReportToAddress"), QStringLiteral("deleteReport")},
       true},
      {"reportMenu", {QStringLiteral("rereadReports")}, false},
      {"orderMenu", {QStringLiteral("sendOrder"), QStringLiteral("openOrderInEditor"), QStringLiteral("deleteOrder")}, true},
      {"orderMenu", {QStringLiteral("rereadOrders")}, false},
      {"mailMenu",
       {QStringLiteral("replyToLetter"), QStringLiteral("sendLetter"), QStringLiteral("openLetterInEditor"),
        QStringLiteral("saveAndSendLetter"), QStringLiteral("saveLetterToExport"), QStringLiteral("transliterateLetter")},
       true},
      {"mailMenu", {QStringLiteral("recordIncomingLetter"), QStringLiteral("newLetter"), QStringLiteral("cipher")}, false},
      {"wallMenu",
       {QStringLiteral("wallSend"), QStringLiteral("wallOpenInEditor"), QStringLiteral("wallSaveAndSend"),
        QStringLiteral("wallSaveToExport"), QStringLiteral("wallTransliterate")},
       true},
      {"wallMenu", {QStringLiteral("wallRecordIncoming"), QStringLiteral("wallNewOwn")}, false},
      {"teamMenu",
       {QStringLiteral("teamSend"), QStringLiteral("teamOpenInEditor"), QStringLiteral("teamSaveAndSend"),
        QStringLiteral("teamSaveToExport"), QStringLiteral("teamTransliterate")},
       true},
      {"teamMenu", {QStringLiteral("teamRecordIncoming"), QStringLiteral("teamNewOwn")}, false},
      {"treatyMenu",
       {QStringLiteral("goToPartnerRace"), QStringLiteral("treatyToClient"), QStringLiteral("openTreatyInEditor")}, true},
      {"treatyMenu", {QStringLiteral("newTreaty"), QStringLiteral("exportTreaties")}, false},
      {"joinMenu", {QStringLiteral("removeJoinEntry")}, true},
      {"joinMenu", {QStringLiteral("clearJoinList")}, false},
  };
  const auto check = [&](bool records) {
    for (const auto& c : cases) {
      auto* menu = Named<QMenu>(w.window, c.menu);
      menu->popup(QPoint(10, 10));
      for (const QString& name : c.actions)
        QVERIFY2(ActionNamed(w.window, qPrintable(name))->isEnabled() == (records || !c.waits),
                 qPrintable(name + (records ? QStringLiteral(" with records") : QStringLiteral(" on empty lists"))));
      menu->close();
    }
  };
  check(false);
  if (QTest::currentTestFailed()) return;

  w.dialogs.inputs.push_back(QStringLiteral("Alpha"));
  ActionNamed(w.window, "newGame")->trigger();
  w.GiveThePlayersRace();
  for (const char* record : {"recordIncomingLetter", "wallRecordIncoming", "teamRecordIncoming", "newEmptyOrder",
                             "addToJoinList"})
    ActionNamed(w.window, record)->trigger();
  w.dialogs.inputs = {QStringLiteral("30"), std::nullopt};
  ActionNamed(w.window, "newTreaty")->trigger();
  check(true);
}

// Each widget of "Общее" reaches its command with the signal's argument:
// the option it sets has the value the gesture gave.
void MainWindowTest::theGeneralPagesWidgetsRunTheirCommands() {
  Window w;
  w.ClickTab("mainNotebook", 1);
  const auto button = [&w](const char* text) {
    for (auto* b : w.window.findChildren<QAbstractButton*>())
      if (b->text() == QString::fromUtf8(text)) return b;
    qWarning("no button %s", text);
    return static_cast<QAbstractButton*>(nullptr);
  };
  const auto typeInto = [&w](const char* field, const QString& text) {
    auto* edit = Named<QLineEdit>(w.window, field);
    edit->setFocus();
    edit->setText(text);
    Q_EMIT edit->editingFinished();
  };
  // A box's click gives its command the box's new state: the option turns over.
  const struct {
    const char* text;
    bool ProgramOptions::*option;
  } boxes[] = {
      {"Искать строку отчета после бюллетеня", &ProgramOptions::skipBulletins},
      {"Уведомления рабочего стола", &ProgramOptions::desktopNotify},
      {"Сохранять в раздел \"Доп.Информация\"", &ProgramOptions::analyserSavesToGame},
      {"Если рас >60  вызывать Bry_2.exe", &ProgramOptions::bigGamesUseBry2},
      {"Отслеживать местоположение GComm относительно Zunt", &ProgramOptions::clientFollowsProgram},
      {"Отслеживать местоположение Bry_1 относительно Zunt", &ProgramOptions::analyserFollowsProgram},
  };
  for (const auto& b : boxes) {
    for (int click = 0; click < 2; ++click) {
      const bool before = w.s.options.*b.option;
      button(b.text)->click();
      QVERIFY2(w.s.options.*b.option == !before, b.text);
    }
  }
  for (const auto& [text, archiver] : {std::pair{"RAR32.exe", kRarArchiver}, {"ZIP", kZipArchiver}, {"ARJ.exe", kArjArchiver}}) {
    button(text)->click();
    QVERIFY2(w.s.options.reportArchiver == archiver, text);
  }
  typeInto("clientPath", QStringLiteral(" /opt/g/GComm.exe "));
  QCOMPARE(w.s.options.clientPath, QStringLiteral("/opt/g/GComm.exe"));
  w.dialogs.files.push_back(QStringLiteral("/opt/b/Bry_1.exe"));
  Named<QLineEdit>(w.window, "analyserPath")->parentWidget()->findChild<QPushButton*>()->click();
  QCOMPARE(w.s.options.analyserPath, QStringLiteral("/opt/b/Bry_1.exe"));
  QVERIFY2(w.dialogs.Said().filter(QStringLiteral("Message")).isEmpty(), qPrintable(w.dialogs.Said().join(u'\n')));
}

// The click's row reaches the report command: the report of that row is
// the selected one, and the box names its turn.
void MainWindowTest::aClickOnAReportSelectsIt() {
  Window w;
  const QString folder = w.dir.path() + QStringLiteral("/Alpha/Vega/");
  QDir().mkpath(folder);
  for (int turn : {4, 5}) {
    QFile report(folder + QStringLiteral("00%1-Vega.rep").arg(turn));
    QVERIFY(report.open(QIODevice::WriteOnly));
    report.write(ReportText(QStringLiteral("Vega"), QStringLiteral("Alpha"), turn));
  }
  w.GiveThePlayersRace();
  auto* reports = Named<QListWidget>(w.window, "reportList");
  QCOMPARE(reports->count(), 2);
  auto* box = qobject_cast<QGroupBox*>(reports->parentWidget());
  QVERIFY(box);
  QCOMPARE(box->title(), QStringLiteral("Отчет. Ход N : 5"));
  QTest::mouseClick(reports->viewport(), Qt::LeftButton, {}, reports->visualItemRect(reports->item(0)).center());
  QCOMPARE(box->title(), QStringLiteral("Отчет. Ход N : 4"));
  QCOMPARE(reports->currentRow(), 0);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
