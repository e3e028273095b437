// How the window feels with a big store: the main window over a workspace
// (made by make_workspace.py), driven by the keys and clicks a player uses,
// each step timed until its events are handled and the window repainted:
// switching game (Down/Up in the games list), switching race (Down/Up in
// the races list; with the letters' race filter on, as it starts, and off),
// scrolling the letters grid of the whole game (the filter off; Page Down
// from top to bottom), and opening a page (the race notebook's tabs in
// turn). Against a bare Qt window doing the same from the same store: the
// games, the game's races and the race's (or game's) letters in QTableViews
// over QSqlQueryModels, the current letter's text, and notebooks of as many
// pages, laid out as the window is, with the same kinds of widgets in sight
// (menu bar, status bar, the lists' boxes, the pages' check boxes, sort
// boxes and navigator buttons), so that both repaint alike. The two take their steps in turn, so a
// busy machine slows both alike. Prints the median of each step, the bare
// one's and the ratio.
//   zunt_window_feel_bench --workspace W [--runs N]   (N steps a measure, 40)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/system_clock.h"
#include "app/workspace.h"
#include "commands/session/session.h"
#include "timing.h"
#include "ui/main_window.h"
#include "ui/qt_desktop.h"
#include "ui/qt_dialogs.h"

namespace {

using namespace zunt;

// One step: the key or click, its events, and the repaint the player sees.
double Step(QWidget& window, const std::function<void()>& act) {
  QElapsedTimer t;
  t.start();
  act();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  window.repaint();
  return double(t.nsecsElapsed()) / 1e9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// runs steps; step i is act(i).
struct Medians {
  double zunt, bare;
};

// runs steps of each window in turn; step i is act(i) in the window's
// view, bareAct(i) in the bare one's.
Medians MediansOf(QWidget& window, QWidget& bareWindow, int runs, const std::function<void(int)>& act,
                  const std::function<void(int)>& bareAct) {
  std::vector<double> zunt, bare;
  for (int i = 0; i < runs; ++i) {
    zunt.push_back(Step(window, [&] { act(i); }));
    bare.push_back(Step(bareWindow, [&] { bareAct(i); }));
  }
  return {Median(zunt), Median(bare)};
}

// Down then Up, in turn: away from the row and back.
void DownUp(QWidget* view, int i) { QTest::keyClick(view, i % 2 ? Qt::Key_Up : Qt::Key_Down); }

// Page Down to the bottom, then back to the top with Ctrl+Home.
void PageThrough(QTableView* view, int) {
  if (view->verticalScrollBar()->value() >= view->verticalScrollBar()->maximum())
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  else
    QTest::keyClick(view, Qt::Key_PageDown);
}

template <class T>
T* Named(QWidget& w, const char* name) {
  T* found = w.findChild<T*>(QString::fromLatin1(name));
  if (!found) bench::Die(name);
  return found;
}

// What the window shows of a game and race, with nothing else: the games,
// the selected game's treaties and races (on the player's race when it
// moves to a game) and its letters (those with the selected race, or all of
// the game's), the selected letter's text, the race's reports; the store's
// rows read by QSqlQueryModel as they come into view.
class Bare {
 public:
  Bare(const QString& workspace, int gamePages, int racePages) : folder_(workspace) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    db_.setDatabaseName(workspace + QStringLiteral("/Zunt.db"));
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db_.open()) bench::Die("the bare window cannot open the store");
    games->setModel(&gamesModel_);
    treaties->setModel(&treatiesModel_);
    races->setModel(&racesModel_);
    letters->setModel(&lettersModel_);
    for (QTableView* v : {games, treaties, races, letters}) {
      v->setSelectionBehavior(QAbstractItemView::SelectRows);
      v->setSelectionMode(QAbstractItemView::SingleSelection);
      v->verticalHeader()->setVisible(false);
      v->verticalHeader()->setDefaultSectionSize(20);
    }
    gamesModel_.setQuery(Query(QStringLiteral("SELECT GAME, NUMTURN, DATETURN, PRIM, DATESTART, DATEEND, TURNS, "
                                              "TIMETURN, EMAILORD, TOPICORD, EMAILMAIL, TOPICMAIL, CHARINTO FROM games "
                                              "ORDER BY GAMEINDEX, rowid"),
                               {}));
    for (const char* menu : {"&Отчеты", "&Сервис", "&?"}) window.menuBar()->addMenu(QString::fromUtf8(menu));
    auto* warning = new QLabel(QStringLiteral("НЕТ приказа за этот ход !!!"));
    warning->setStyleSheet(QStringLiteral("QLabel { background: red; color: yellow; font-weight: bold; }"));
    window.statusBar()->addWidget(warning);
    window.statusBar()->addWidget(new QLabel, 1);
    window.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("20.12.2026 23:10:48   (Sunday)")));

    gameTabs->addTab(new QPlainTextEdit, QStringLiteral("Информация"));
    gameTabs->addTab(Listing(treaties, new QPlainTextEdit), QStringLiteral("Договора"));
    for (int p = 2; p < gamePages; ++p) gameTabs->addTab(new QPlainTextEdit, QStringLiteral("page %1").arg(p));
    gameTabs->setCurrentIndex(1);
    auto* gamePage = new QWidget;
    auto* gameLayout = new QHBoxLayout(gamePage);
    gameLayout->addWidget(turns);
    gameLayout->addWidget(new QPlainTextEdit, 1);
    gameLayout->addWidget(reports);
    raceTabs->addTab(gamePage, QStringLiteral("Игра"));
    raceTabs->addTab(Listing(letters, letterText), QStringLiteral("Почта"));
    for (int p = 2; p < racePages; ++p) raceTabs->addTab(new QPlainTextEdit, QStringLiteral("page %1").arg(p));
    raceTabs->setCurrentIndex(1);
    auto* upper = new QSplitter(Qt::Horizontal);
    upper->addWidget(Boxed(QStringLiteral("Игры : "), {games}));
    upper->addWidget(gameTabs);
    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(Boxed(QStringLiteral("Расы : "),
                           {raceSearch, races, new QLabel(QStringLiteral("Ваша Раса для переписки : ")), ownRace}));
    lower->addWidget(raceTabs);
    auto* page = new QSplitter(Qt::Vertical);
    page->addWidget(upper);
    page->addWidget(lower);
    auto* main = new QTabWidget;
    main->addTab(page, QStringLiteral("Игра"));
    main->addTab(new QWidget, QStringLiteral("Общее"));
    window.setCentralWidget(main);
    QObject::connect(games->selectionModel(), &QItemSelectionModel::currentRowChanged, games,
                     [this](const QModelIndex& row) {
                       if (row.isValid()) ShowGame(row.row());
                     });
    QObject::connect(raceTabs, &QTabWidget::currentChanged, raceTabs, [this] { ShowReports(); });
    QObject::connect(races->selectionModel(), &QItemSelectionModel::currentRowChanged, races,
                     [this](const QModelIndex& row) {
                       if (row.isValid()) ShowRace(row.row());
                     });
    QObject::connect(letters->selectionModel(), &QItemSelectionModel::currentRowChanged, letters,
                     [this](const QModelIndex& row) {
                       if (row.isValid()) ShowLetter(row.row());
                     });
    games->setCurrentIndex(gamesModel_.index(0, 0));
    window.showMaximized();
    page->setSizes({42, 58});
  }

  // The letters of the game, or only those with the selected race.
  void SetRaceFilter(bool on) {
    raceFilter_ = on;
    ShowLetters();
  }

  QMainWindow window;
  QTableView* games = new QTableView;
  QTableView* treaties = new QTableView;
  QTableView* races = new QTableView;
  QTableView* letters = new QTableView;
  QTabWidget* gameTabs = new QTabWidget;
  QTabWidget* raceTabs = new QTabWidget;
  QLineEdit* raceSearch = new QLineEdit;
  QLabel* ownRace = new QLabel;
  QPlainTextEdit* letterText = new QPlainTextEdit;
  QListWidget* reports = new QListWidget;
  QListWidget* turns = new QListWidget;

 private:
  // A list under its check box, sort box and navigator buttons, over a text.
  static QWidget* Listing(QTableView* list, QPlainTextEdit* text) {
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QCheckBox(QStringLiteral("Фильтр по расе")));
    auto* sort = new QComboBox;
    sort->addItem(QStringLiteral("Nп/п"));
    row->addWidget(sort);
    auto* buttons = new QToolBar;
    buttons->setIconSize(QSize(14, 14));
    for (int b = 0; b < 9; ++b) buttons->addAction(top->style()->standardIcon(QStyle::StandardPixmap(b % 4 + QStyle::SP_MediaPlay)), {});
    row->addWidget(buttons);
    row->addStretch();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    layout->addWidget(list);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(column);
    split->addWidget(text);
    return split;
  }
  static QWidget* Boxed(const QString& title, std::initializer_list<QWidget*> widgets) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : widgets) layout->addWidget(w);
    return box;
  }
  QSqlQuery Query(const QString& sql, const QVariantList& values) const {
    QSqlQuery q(db_);
    q.setForwardOnly(false);
    if (!q.prepare(sql)) bench::Die("the bare window's query does not prepare");
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) bench::Die("the bare window's query fails");
    return q;
  }
  void ShowGame(int row) {
    game_ = gamesModel_.record(row).value(0).toString();
    treatiesModel_.setQuery(Query(QStringLiteral("SELECT RACE1, RACE2, TURN1, DATE1, TURN2, PRIM, YEINWORK FROM trusts "
                                                 "WHERE GAME = ? ORDER BY TURN2, rowid"),
                                  {game_}));
    while (treatiesModel_.canFetchMore()) treatiesModel_.fetchMore();
    treaties->setCurrentIndex(treatiesModel_.index(treatiesModel_.rowCount() - 1, 0));
    QSqlQuery own = Query(QStringLiteral("SELECT RACE FROM Races WHERE GAME = ? AND ITSYOU = 1"), {game_});
    own_ = own.next() ? own.value(0).toString() : QString();
    ownRace->setText(own_);
    racesModel_.setQuery(Query(QStringLiteral("SELECT RACE, RACE_RIP, YESLETTER, PSW FROM Races WHERE GAME = ? "
                                              "ORDER BY RACEINDEX, rowid"),
                               {game_}));
    shownLetters_.clear();
    int at = 0;
    for (int r = 0; r < racesModel_.rowCount(); ++r)
      if (racesModel_.record(r).value(0).toString() == own_) at = r;
    races->setCurrentIndex(racesModel_.index(at, 0));
    if (racesModel_.rowCount() == 0) ShowRace(-1);
  }
  void ShowRace(int row) {
    race_ = row >= 0 ? racesModel_.record(row).value(0).toString() : QString();
    raceSearch->setText(race_);
    ShowLetters();
    ShowReports();
  }
  void ShowLetters() {
    const QString columns = QStringLiteral("SELECT NUM, RACEOWN, RACEFROM, RACETO, NUMTURN, DATE99, TOPIC, ITSIN, rowid "
                                           "FROM Mails WHERE GAME = ?");
    const QVariantList values = raceFilter_ ? QVariantList{game_, own_, race_} : QVariantList{game_};
    // The same letters as shown: nothing to read again.
    if (values == shownLetters_) return;
    shownLetters_ = values;
    lettersModel_.setQuery(raceFilter_ ? Query(columns + QStringLiteral(" AND RACEOWN = ? AND RACESLAVE = ? "
                                                                      "ORDER BY NUM, rowid"),
                                               values)
                                       : Query(columns + QStringLiteral(" ORDER BY RACEOWN, rowid"), values));
    letters->hideColumn(8);
    // On the last letter, as the window is.
    while (lettersModel_.canFetchMore()) lettersModel_.fetchMore();
    const int last = lettersModel_.rowCount() - 1;
    letters->setCurrentIndex(lettersModel_.index(last, 0));
    if (last < 0) ShowLetter(-1);
  }
  void ShowLetter(int row) {
    letterText->clear();
    if (row < 0) return;
    QSqlQuery text =
        Query(QStringLiteral("SELECT MAIL FROM Mails WHERE rowid = ?"), {lettersModel_.record(row).value(8)});
    if (text.next()) letterText->setPlainText(text.value(0).toString());
  }
  void ShowReports() {
    if (raceTabs->currentIndex() != 0) return;
    reports->clear();
    reports->addItems(QDir(folder_ + u'/' + game_ + u'/' + race_).entryList({QStringLiteral("*.rep")}, QDir::Files));
  }

  QString folder_;
  QSqlDatabase db_;
  QSqlQueryModel gamesModel_, treatiesModel_, racesModel_, lettersModel_;
  QString game_, race_, own_;
  QVariantList shownLetters_;
  bool raceFilter_ = true;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QString folder;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--workspace") folder = QString::fromLocal8Bit(argv[i + 1]);
  if (folder.isEmpty()) bench::Die("usage: zunt_window_feel_bench --workspace W [--runs N]");
  const int runs = bench::RunsFromArgs(argc, argv, 40);

  const Workspace workspace(folder);
  QtDialogs dialogs;
  QtDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  const std::unique_ptr<Session> session = BuildSession(workspace, {dialogs, desktop, clock, locale});
  MainWindow window(*session);
  dialogs.SetOwner(&window);
  bool started = false;
  QObject::connect(&window, &MainWindow::StartUpDone, [&] { started = true; });
  window.FinishStartUp();
  QElapsedTimer wait;
  wait.start();
  while (!started && wait.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (!started) bench::Die("the window did not start");

  auto* games = Named<QTableView>(window, "gamesGrid");
  auto* races = Named<QTableView>(window, "racesGrid");
  auto* raceNotebook = Named<QTabWidget>(window, "raceNotebook");
  auto* gameNotebook = Named<QTabWidget>(window, "gameNotebook");
  auto* mail = Named<QTableView>(window, "mailGrid");
  const int gameRows = games->model()->rowCount();
  // The mail page shown, its race filter as the workspace has it (on).
  for (int i = 0; i < raceNotebook->count(); ++i)
    if (raceNotebook->tabText(i) == QStringLiteral("Почта")) raceNotebook->setCurrentIndex(i);
  auto* filter = Named<QCheckBox>(window, "mailRaceFilter");
  if (!filter->isChecked()) bench::Die("the letters' race filter is off");
  QCoreApplication::processEvents();
  const int pages = raceNotebook->count();

  Bare bare(folder, gameNotebook->count(), pages);
  QCoreApplication::processEvents();
  // The two show the same letters of each race.
  const auto sameLetters = [&] {
    if (bare.letters->model()->rowCount() != mail->model()->rowCount()) bench::Die("the bare window shows other letters");
    return mail->model()->rowCount();
  };
  sameLetters();
  // Both from the first game to the next and back, then from the first race.
  const Medians switchGame = MediansOf(
      window, bare.window, runs, [&](int i) { DownUp(games, i); }, [&](int i) { DownUp(bare.games, i); });
  const auto firstRace = [](QTableView* view) { QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier); };
  firstRace(races);
  firstRace(bare.races);
  QCoreApplication::processEvents();
  const Medians switchRace = MediansOf(
      window, bare.window, runs, [&](int i) { DownUp(races, i); }, [&](int i) { DownUp(bare.races, i); });
  const int filteredRows = sameLetters();
  // The letters of the whole game: the race filter off.
  filter->click();
  bare.SetRaceFilter(false);
  QCoreApplication::processEvents();
  const int letterRows = sameLetters();
  const Medians switchRaceUnfiltered = MediansOf(
      window, bare.window, runs, [&](int i) { DownUp(races, i); }, [&](int i) { DownUp(bare.races, i); });
  const Medians scroll = MediansOf(
      window, bare.window, runs, [&](int i) { PageThrough(mail, i); }, [&](int i) { PageThrough(bare.letters, i); });
  const Medians openPage = MediansOf(
      window, bare.window, runs, [&](int i) { raceNotebook->setCurrentIndex((i + 1) % pages); },
      [&](int i) { bare.raceTabs->setCurrentIndex((i + 1) % pages); });

  std::printf("the window's steps over %d games; letters of a race %d, of the game %d; median of %d steps each\n",
              gameRows, filteredRows, letterRows, runs);
  std::printf("%-44s %10s %10s %7s\n", "step", "zunt ms", "bare ms", "ratio");
  const auto row = [](const char* what, Medians m) {
    std::printf("%-44s %10.2f %10.2f %7.1f\n", what, m.zunt * 1e3, m.bare * 1e3, m.bare > 0 ? m.zunt / m.bare : 0.0);
  };
  row("switching game (Down/Up in the games list)", switchGame);
  row("switching race (Down/Up in the races list)", switchRace);
  row("switching race, the letters' race filter off", switchRaceUnfiltered);
  row("scrolling the letters (Page Down)", scroll);
  row("opening a page of the race notebook", openPage);
  std::printf("(bare: QTableViews over QSqlQueryModels of the same store, the same rows; QTabWidgets of as many pages)\n");
  // The session closes without saving the layout of a bench.
  return 0;
}
