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
#include "ui/main_window.h"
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
                          QStringLiteral("Настройка"), QStringLiteral("Служебная")}));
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
                          QStringLiteral("Когда ближайшие игры"), QStringLiteral("Упаковка и РеИндексация Базы Данных"),
                          QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Удалить ВСЕ из Базы Данных")}));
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

    auto* import = window.findChild<QDialog*>(QStringLiteral("TDlgImport"));
    QVERIFY(import);
    QCOMPARE(import->windowTitle(), QStringLiteral("Буфер импорта"));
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

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
