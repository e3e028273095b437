// How the window feels with a big store: the main window over a workspace
// (made by make_workspace.py), driven by the keys and clicks a player uses,
// each step timed until its events are handled and the window repainted:
// switching game (Down/Up in the games list), switching race (Down/Up in
// the races list; with the letters' race filter on, as it starts, and off),
// scrolling the letters grid of the whole game (the filter off; Page Down
// from top to bottom), and opening a page (the race notebook's tabs in
// turn). Against a bare Qt window doing the same: a QTableView over
// a QStandardItemModel with as many rows, and a QTabWidget of as many
// pages. Prints the median of each step, the bare one's and the ratio.
//   zunt_window_feel_bench --workspace W [--runs N]   (N steps a measure, 40)
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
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
double MedianOf(QWidget& window, int runs, const std::function<void(int)>& act) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(Step(window, [&] { act(i); }));
  return Median(times);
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

struct Bare {
  QMainWindow window;
  QTabWidget* tabs = new QTabWidget;
  QTableView* games = new QTableView;
  QTableView* letters = new QTableView;
  Bare(int gameRows, int letterRows, int columns, int pages) {
    auto* gameModel = new QStandardItemModel(gameRows, columns, games);
    auto* letterModel = new QStandardItemModel(letterRows, columns, letters);
    for (int r = 0; r < gameRows; ++r)
      for (int c = 0; c < columns; ++c) gameModel->setItem(r, c, new QStandardItem(QStringLiteral("Game %1").arg(r)));
    for (int r = 0; r < letterRows; ++r)
      for (int c = 0; c < columns; ++c)
        letterModel->setItem(r, c, new QStandardItem(QStringLiteral("Letter %1 %2").arg(r).arg(c)));
    games->setModel(gameModel);
    letters->setModel(letterModel);
    tabs->addTab(games, QStringLiteral("games"));
    tabs->addTab(letters, QStringLiteral("letters"));
    for (int p = 2; p < pages; ++p) tabs->addTab(new QTableView, QStringLiteral("page %1").arg(p));
    window.setCentralWidget(tabs);
    window.showMaximized();
  }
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
  const int gameRows = games->model()->rowCount();
  // The mail page shown, its race filter as the workspace has it (on).
  for (int i = 0; i < raceNotebook->count(); ++i)
    if (raceNotebook->tabText(i) == QStringLiteral("Почта")) raceNotebook->setCurrentIndex(i);
  QCoreApplication::processEvents();
  const double switchGame = MedianOf(window, runs, [&](int i) { DownUp(games, i); });
  const double switchRace = MedianOf(window, runs, [&](int i) { DownUp(races, i); });
  // The letters of the whole game: the race filter off.
  auto* filter = Named<QCheckBox>(window, "mailRaceFilter");
  if (filter->isChecked()) filter->click();
  QCoreApplication::processEvents();
  auto* mail = Named<QTableView>(window, "mailGrid");
  const int letterRows = mail->model()->rowCount();
  const double switchRaceUnfiltered = MedianOf(window, std::min(runs, 6), [&](int i) { DownUp(races, i); });
  const double scroll = MedianOf(window, runs, [&](int i) { PageThrough(mail, i); });
  const int pages = raceNotebook->count();
  const double openPage = MedianOf(window, runs, [&](int i) { raceNotebook->setCurrentIndex((i + 1) % pages); });
  window.hide();

  Bare bare(gameRows, letterRows, mail->model()->columnCount(), pages);
  QCoreApplication::processEvents();
  const double bareSwitch = MedianOf(bare.window, runs, [&](int i) { DownUp(bare.games, i); });
  bare.tabs->setCurrentIndex(1);
  QCoreApplication::processEvents();
  const double bareScroll = MedianOf(bare.window, runs, [&](int i) { PageThrough(bare.letters, i); });
  const double barePage = MedianOf(bare.window, runs, [&](int i) { bare.tabs->setCurrentIndex((i + 1) % pages); });

  std::printf("the window's steps over %d games and a grid of %d letters, median of %d steps each\n", gameRows,
              letterRows, runs);
  std::printf("%-44s %10s %10s %7s\n", "step", "zunt ms", "bare ms", "ratio");
  const auto row = [](const char* what, double zunt, double bare) {
    std::printf("%-44s %10.2f %10.2f %7.1f\n", what, zunt * 1e3, bare * 1e3, bare > 0 ? zunt / bare : 0.0);
  };
  row("switching game (Down/Up in the games list)", switchGame, bareSwitch);
  row("switching race (Down/Up in the races list)", switchRace, bareSwitch);
  row("switching race, the letters' race filter off", switchRaceUnfiltered, bareSwitch);
  row("scrolling the letters (Page Down)", scroll, bareScroll);
  row("opening a page of the race notebook", openPage, barePage);
  std::printf("(bare: a QTableView over a QStandardItemModel of as many rows; a QTabWidget of as many pages)\n");
  // The session closes without saving the layout of a bench.
  return 0;
}
