// The upper half of the page "Игра": the games list and the game notebook.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "correspondence/game_archive.h"
#include "correspondence/letter_templates.h"
#include "database/games.h"
#include "database/races.h"
#include "database/refresh.h"
#include "database/session.h"
#include "reports/race_list_commands.h"
#include "reports/status_table.h"
#include "ui/bound_fields.h"
#include "ui/main_window.h"
#include "ui/widget_helpers.h"
#include "ui/table_grid.h"

namespace zunt {

// Builds the page of games and races as nested splitters: the games grid and its notebook above,
// the races and their notebook below. The grids, memos and line edits work on the session's
// tables, and the player's actions go through Run to commands that get the session. Builders
// append their splitters to sized_ as they go, so the order of the calls counts: BuildGamePage
// turns that list into the stored order of panel sizes. The game notebook keeps the last page
// allowed in gamePage_ and goes back to it when a change of page is refused.
QWidget* MainWindow::BuildGamePage() {
  auto* upper = new QSplitter(Qt::Horizontal);
  upper->addWidget(BuildGamesBox());
  upper->addWidget(BuildGameNotebook());
  auto* lower = new QSplitter(Qt::Horizontal);
  lower->addWidget(BuildRacesBox());
  lower->addWidget(BuildRaceNotebook());
  auto* page = new QSplitter(Qt::Vertical);
  page->addWidget(upper);
  page->addWidget(lower);
  // The panel sizes in the order of "PROPERTY_PRG"; the builders above add
  // the inner ones, so they are put in order here.
  QList<SizedSplitter> inner = sized_;
  // This assignment drops what the builders registered, which is why the list was copied to inner
  // first. The two outer splitters take places 0 and 1, and the copied ones follow from 2 on.
  sized_ = {{page, true}, {upper, true}};
  for (const SizedSplitter& sp : inner) sized_ << sp;
  // The information and treaty splitters now stand at 2 and 3, so lower goes in at 4, ahead of
  // those the race builders registered. The result is page, upper, information, treaties, lower,
  // then the rest. If the game notebook registers one more splitter, this index has to move with
  // it, or the stored sizes go to the wrong panels.
  sized_.insert(4, {lower, true});
  return page;
}

// The grid's own insert calls games.Insert() directly, while the menu entry for a new game runs
// the command NewGame. Deleting goes through DeleteSelectedGame from both the grid and the menu,
// so a change to that command covers both ways in.
QWidget* MainWindow::BuildGamesBox() {
  gamesGrid_ = new TableGrid(
      s_, s_.tables.games,
      {{QStringLiteral("GAME"), QStringLiteral("Игра")},
       {QStringLiteral("NUMTURN"), QStringLiteral("Nхода"), true},
       {QStringLiteral("DATETURN"), QStringLiteral("ДатаХода"), true},
       {QStringLiteral("PRIM"), QStringLiteral("Примечание"), true},
       {QStringLiteral("DATESTART"), QStringLiteral("ДатаСтарта"), true},
       {QStringLiteral("DATEEND"), QStringLiteral("ДатаОкончания"), true},
       {QStringLiteral("TURNS"), QStringLiteral("ДниНедели(ходы)"), true},
       {QStringLiteral("TIMETURN"), QStringLiteral("ВремяХода"), true},
       {QStringLiteral("EMAILORD"), QStringLiteral("e-mail(приказы)"), true},
       {QStringLiteral("TOPICORD"), QStringLiteral("ТемаПисем(приказы)"), true},
       {QStringLiteral("EMAILMAIL"), QStringLiteral("e-mail(почта)"), true},
       {QStringLiteral("TOPICMAIL"), QStringLiteral("ТемаПисем(почта)"), true},
       {QStringLiteral("CHARINTO"), QStringLiteral("КолЦифрДляХодаВПриказе"), true}});
  gamesGrid_->setObjectName(QStringLiteral("gamesGrid"));
  gamesGrid_->onInsert = [this] { Run([this] { s_.tables.games.Insert(); }); };
  gamesGrid_->onDelete = [this] { Run([this] { DeleteSelectedGame(s_); }); };
  QMenu* menu = AttachMenu(gamesGrid_, QStringLiteral("gamesMenu"));
  menu->addAction(QStringLiteral("Новая Игра"), this, [this] {
    // The focus moves to the grid only when Run reports success; after a failed or abandoned
    // command it stays where it was.
    if (Run([this] { NewGame(s_); })) gamesGrid_->setFocus();
  });
  menu->addAction(QStringLiteral("Список рас прочитать из отчета"), this,
                  [this] { Run([this] { ReadRacesFromReport(s_); }); });
  menu->addAction(QStringLiteral("Сохранить инфу по игре"), this, [this] { Run([this] { SaveGameInfo(s_); }); });
  menu->addSeparator();
  menu->addAction(QStringLiteral("Обновить цвета переписки для всех игр-рас"), this,
                  [this] { Run([this] { RefreshLetterMarksOfAllGames(s_); }); });
  menu->addSeparator();
  menu->addSeparator();
  menu->addAction(QStringLiteral("Удалить игру из списка"), this, [this] { Run([this] { DeleteSelectedGame(s_); }); });
  return Box(QStringLiteral("Игры : "), gamesGrid_);
}

// The order of the addTab calls is a contract with AllowGamePage, which is told the page by its
// index alone: information is 0, treaties 1, JoinReports 2, Wall 3, the notes 4, Team 5, the
// settings 6 and the service page 7. A tab put in between renumbers those after it. The two
// signals are connected last, so that the first addTab, which makes page 0 current, does not run
// the check while the notebook is still being built.
QTabWidget* MainWindow::BuildGameNotebook() {
  gameNotebook_ = new QTabWidget;
  gameNotebook_->setObjectName(QStringLiteral("gameNotebook"));

  auto* info = new BoundMemo(s_.tables.games, QStringLiteral("INFO"));
  auto* infoGM = new BoundMemo(s_.tables.games, QStringLiteral("INFOGM"));
  auto* infoSplit = new QSplitter(Qt::Vertical);
  infoSplit->addWidget(Box(QStringLiteral("Моя информация : "), info));
  infoSplit->addWidget(Box(QStringLiteral("Информация от GM : "), infoGM));
  // Registered before BuildTreatyPage is called below, which appends its own splitter:
  // BuildGamePage counts on the information coming first and the treaties second.
  sized_ << SizedSplitter{infoSplit, false};
  gameNotebook_->addTab(infoSplit, QStringLiteral("Информация"));

  gameNotebook_->addTab(BuildTreatyPage(), QStringLiteral("Договора"));

  joinList_ = new QListWidget;
  joinList_->setToolTip(QStringLiteral("Двойной щелчок - запустить GComm.exe с объединением отчетов"));
  gameNotebook_->addTab(joinList_, QStringLiteral("JoinReports"));

  auto* wallGrid = new TableGrid(s_, s_.tables.wall,
                                 {{QStringLiteral("NUM"), QStringLiteral("Nп/п")},
                                  {QStringLiteral("RACEFROM"), QStringLiteral("ОтКого(раса)")},
                                  {QStringLiteral("NUMTURN"), QStringLiteral("Nхода")},
                                  {QStringLiteral("DATE99"), QStringLiteral("Дата")},
                                  {QStringLiteral("TOPIC"), QStringLiteral("Тема")},
                                  {QStringLiteral("ITSIN"), QStringLiteral("1 - входящее")}});
  auto* wallSplit = new QSplitter(Qt::Vertical);
  wallSplit->addWidget(wallGrid);
  // Grid and memo are given the same Table object, the memo for the one long field. Nothing else
  // links them here, so both must go on naming the same table.
  wallSplit->addWidget(new BoundMemo(s_.tables.wall, QStringLiteral("WALL")));
  gameNotebook_->addTab(wallSplit, QStringLiteral("Wall"));

  gameNotebook_->addTab(BuildNotesPage(), QStringLiteral("ДопИнфа"));

  auto* team = new QTabWidget;
  auto* teamGrid = new TableGrid(s_, s_.tables.team,
                                 {{QStringLiteral("NUM"), QStringLiteral("N")},
                                  {QStringLiteral("RACEFROM"), QStringLiteral("От кого")},
                                  {QStringLiteral("NUMTURN"), QStringLiteral("Nхода")},
                                  {QStringLiteral("DATE99"), QStringLiteral("Дата")},
                                  {QStringLiteral("TOPIC"), QStringLiteral("Тема")},
                                  {QStringLiteral("ITSIN"), QStringLiteral("1 - входящее")}});
  auto* teamSplit = new QSplitter(Qt::Vertical);
  teamSplit->addWidget(teamGrid);
  teamSplit->addWidget(new BoundMemo(s_.tables.team, QStringLiteral("MAIL")));
  team->addTab(teamSplit, QStringLiteral("Почта"));
  team->addTab(new TableGrid(s_, s_.tables.roster,
                             {{QStringLiteral("NICK"), QStringLiteral("Nick")},
                              {QStringLiteral("CODE"), QStringLiteral("Код")},
                              {QStringLiteral("EMAIL"), QStringLiteral("e-mail")}}),
               QStringLiteral("Команда"));
  gameNotebook_->addTab(team, QStringLiteral("Team"));

  gameNotebook_->addTab(BuildSettingsPage(), QStringLiteral("Настройка"));
  // The working area of the race-list commands; the player never opens it.
  auto* reportView = new QPlainTextEdit;
  reportView->setReadOnly(true);
  reportView->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
  // Both the number of columns and their captions come from StatusTable, so a column added there
  // needs no change here.
  auto* statusGrid = new QTableWidget(2, StatusTable::kColumns);
  statusGrid->setHorizontalHeaderLabels(StatusTable().HeaderRow());
  // Turns off editing by the player; code can still set the cells.
  statusGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* service = new QSplitter(Qt::Vertical);
  service->addWidget(reportView);
  service->addWidget(statusGrid);
  gameNotebook_->addTab(service, QStringLiteral("Служебная"));

  // Sent on each click on the tab bar, also on the tab already open, and before the page changes.
  // The join list in the session is thus read again before the page check below runs. A change of
  // page by keyboard does not come through here.
  connect(gameNotebook_, &QTabWidget::tabBarClicked, this, [this](int) {
    Run([this] { s_.joinList = s_.tables.games.Lines(QStringLiteral("JOINRACES")); });
  });
  // The signal comes after the notebook has switched, so a refusal can't prevent the change, only
  // undo it. With page 0 open and a click on page 4, the notebook already shows 4 when
  // AllowGamePage is asked; if it says no, gamePage_ is still 0 and the notebook is set back to 0.
  connect(gameNotebook_, &QTabWidget::currentChanged, this, [this](int page) {
    bool allowed = true;
    // The flag starts as true, so if the command ends before giving an answer, the new page stays.
    Run([&] { allowed = AllowGamePage(s_, page); }, false);
    if (allowed) {
      gamePage_ = page;
    } else {
      // Without the blocker, going back would send currentChanged again and run the check a second
      // time, for the page being returned to.
      QSignalBlocker block(gameNotebook_);
      gameNotebook_->setCurrentIndex(gamePage_);
    }
  });
  return gameNotebook_;
}

QWidget* MainWindow::BuildTreatyPage() {
  auto* grid = new TableGrid(s_, s_.tables.treaties,
                             {{QStringLiteral("RACE1"), QStringLiteral("Раса")},
                              {QStringLiteral("RACE2"), QStringLiteral("С кем договор")},
                              {QStringLiteral("TURN1"), QStringLiteral("Ход(начало)")},
                              {QStringLiteral("DATE1"), QStringLiteral("Дата")},
                              {QStringLiteral("TURN2"), QStringLiteral("Ход(оконч)")},
                              {QStringLiteral("PRIM"), QStringLiteral("Примечание")},
                              {QStringLiteral("YEINWORK"), QStringLiteral("0-уже не работает")}});
  treatyFilter_ = new QCheckBox(QStringLiteral("Фильтр по расе"));
  // The signal clicked comes only from the player's action, not from setChecked, so code that sets
  // the box to match the session doesn't start the filter command again.
  connect(treatyFilter_, &QCheckBox::clicked, this,
          [this](bool on) { Run([this, on] { SetTreatyRaceFilter(s_, on); }); });
  treatySort_ = new QComboBox;
  treatySort_->setToolTip(QStringLiteral("Сортировка списка"));
  treatySort_->addItems({QStringLiteral("Ход окончания"), QStringLiteral("Раса (с кем)"), QStringLiteral("Раса (Ваша)"),
                         QStringLiteral("Ход заключения"), QStringLiteral("Дата заключения")});
  auto* bar = new QWidget;
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->addWidget(treatyFilter_);
  barLayout->addWidget(treatySort_);
  barLayout->addStretch();
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(Column({bar, grid}));
  split->addWidget(new BoundMemo(s_.tables.treaties, QStringLiteral("TRUST")));
  // The second splitter to be registered, after the information one; BuildGamePage depends on that
  // place.
  sized_ << SizedSplitter{split, false};
  return split;
}

QWidget* MainWindow::BuildNotesPage() {
  generalNotes_ = new QCheckBox(QStringLiteral("Общая информация"));
  connect(generalNotes_, &QCheckBox::clicked, this, [this](bool on) {
    Run([this, on] {
      // The choice goes into the session first, because ChooseNotesFolder is given nothing but the
      // session and has no other way to learn it.
      s_.generalNotes = on;
      ChooseNotesFolder(s_);
    });
  });
  notesFolder_ = new QLabel;
  auto* row = new QWidget;
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(generalNotes_);
  rowLayout->addStretch();
  rowLayout->addWidget(notesFolder_);
  notesList_ = new QListWidget;
  auto* reminders = new QListWidget;
  reminders->setToolTip(QStringLiteral("Двойной щелчок - редактировать"));
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(Column({row, notesList_}));
  split->addWidget(Box(QStringLiteral("Напоминальщик (общий) :  "), reminders));
  return split;
}

// Each line edit here is bound to a field of the games table that is also a column of the games
// grid, so the same data can be reached in two places. A field renamed in the table must be
// changed in both BuildGamesBox and here.
QWidget* MainWindow::BuildSettingsPage() {
  Table& g = s_.tables.games;
  auto* form = new QFormLayout;
  // Makes one form row of two bound edits, the address first and the letters' topic second. It
  // holds g by reference and is used only while this method runs. The field names are plain ASCII,
  // which fromLatin1 needs to give them unchanged.
  auto pair = [&](const char* a, const char* b) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* first = new BoundLineEdit(g, QString::fromLatin1(a));
    first->setToolTip(QStringLiteral("e-mail"));
    auto* second = new BoundLineEdit(g, QString::fromLatin1(b));
    second->setToolTip(QStringLiteral("Тема писем"));
    l->addWidget(first);
    l->addWidget(second);
    return w;
  };
  form->addRow(QStringLiteral("Приказы = "), pair("EMAILORD", "TOPICORD"));
  form->addRow(QStringLiteral("Почта = "), pair("EMAILMAIL", "TOPICMAIL"));
  form->addRow(QStringLiteral("Дата старта = "), new BoundLineEdit(g, QStringLiteral("DATESTART")));
  form->addRow(QStringLiteral("Ходы (дни недели) ="), new BoundLineEdit(g, QStringLiteral("TURNS")));
  form->addRow(QStringLiteral("Время хода = "), new BoundLineEdit(g, QStringLiteral("TIMETURN")));
  form->addRow(QStringLiteral("Кол.цифр для N хода в приказе = "), new BoundLineEdit(g, QStringLiteral("CHARINTO")));
  auto* fields = new QWidget;
  // The rows were added while the form had no widget. Setting it here gives the edits and captions
  // their parent, which then owns and deletes them.
  fields->setLayout(form);

  auto* optionsGrid = new TableGrid(s_, s_.tables.options,
                                    {{QStringLiteral("CODEOPTION"), QStringLiteral("Код"), true},
                                     {QStringLiteral("NAMEOPTION"), QStringLiteral("Опция")}});
  optionsGrid->onInsert = [this] { Run([this] { s_.tables.options.Insert(); }); };
  optionsGrid->onDelete = [this] { Run([this] { s_.tables.options.Delete(); }); };

  auto* letter = new BoundMemo(g, QStringLiteral("LETTER"));
  letter->setToolTip(QStringLiteral("Двойной щелчок по ПУСТОМУ шаблону - текст по умолчанию !"));
  // The handler doesn't look at the text itself. The tooltip promises the default text for an
  // empty template only, so that condition belongs to the command.
  letter->onDoubleClick = [this] { Run([this] { DefaultTemplateOnGameMemo(s_); }); };

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(Column({fields, Box(QStringLiteral("Опции : "), optionsGrid)}));
  split->addWidget(Box(QStringLiteral("Шаблон письма : "), letter));
  return split;
}

}  // namespace zunt
