// The page "Графики" drawing a game of 200 races over 100 turns (100
// reports of a 200-row table): choosing a measure redraws the chart, its
// table and the ranks, and the page is painted whole. Prints the best time
// of a few runs (--runs N, 5 by default) against a bare Qt Charts view of the
// same 200 lines painted the same way, and the goal of 0.3 s. Offscreen
// unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QValueAxis>
#include <cstdio>

#include "app/atomic_file.h"
#include "app/file_routines.h"
#include "commands/reports/status_history.h"
#include "shell/lifecycle.h"
#include "history_bench_common.h"
#include "ui/pages/charts_page.h"

namespace {

using namespace zunt;

constexpr int kTurns = 100;
constexpr int kRaces = 200;
const QString kGame = QStringLiteral("Big");

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = bench::RunsFromArgs(argc, argv, 5);
  bench::BenchSession b;
  Session& s = *b.session;
  const Workspace& workspace = *b.workspace;
  try {
    s.store->Run(QStringLiteral("INSERT INTO games (CODE, GAME, GAMEINDEX, NUMTURN) VALUES (1, ?, ?, ?)"),
                 {kGame, kGame.toUpper(), kTurns});
    const QString folder = workspace.RaceFolder(kGame, QStringLiteral("Race000"));
    ForceFolders(folder);
    for (int t = 1; t <= kTurns; ++t)
      WriteFileAtomically(folder + QStringLiteral("%1-Race000.rep").arg(t, 3, 10, QChar(u'0')),
                          bench::StatusReport(kGame, QStringLiteral("Race000"), t, kRaces), FileAccess::Default,
                          Durability::SyncedLater);
    StartSession(s);  // the games list holds the game
  } catch (const ZuntError& e) {
    bench::Die(qPrintable(e.text()));
  }
  if (s.Game() != kGame) bench::Die("the game is not selected");
  ChartsPage page(s);
  page.resize(1600, 1000);
  page.show();  // reads the history in, once
  if (!page.Plot()) bench::Die("no chart (the charts module was not found)");
  auto* measure = page.findChild<QComboBox*>(QStringLiteral("chartsMeasure"));
  int next = 0;
  const double drawing = bench::BestSeconds(runs, nullptr, [&] {
    measure->setCurrentIndex(++next % measure->count());
    page.grab();
  });

  // The plain tool: the same lines in a bare chart, painted the same way.
  const GameHistory history = ReadGameHistory(s, kGame);
  const QList<RaceSeries> series = SeriesOf(history, Measure::Population);
  QChartView view;
  view.resize(1200, 900);
  view.show();
  const double bare = bench::BestSeconds(runs, nullptr, [&] {
    QChart* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* x = new QValueAxis, *y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const RaceSeries& r : series) {
      auto* line = new QLineSeries;
      line->setName(r.race);
      line->replace(r.points);
      chart->addSeries(line);
      line->attachAxis(x);
      line->attachAxis(y);
    }
    QChart* old = view.chart();
    view.setChart(chart);  // the view lets go of the old chart
    delete old;
    view.grab();
  });
  std::printf("page \"Графики\" of %d races x %d turns (%d rows): measure chosen and page painted %.3f s (best of %d; "
              "goal under 0.3 s); a bare Qt Charts view of the same lines %.3f s; ratio %.2f\n",
              kRaces, kTurns, int(history.rows.size()), drawing, runs, bare, bare > 0 ? drawing / bare : 0.0);
  return 0;
}
