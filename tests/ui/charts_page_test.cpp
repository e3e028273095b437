// The game page "Графики": built and Qt Charts loaded only when opened; it
// draws the corpus game, follows the measure and the game, and saves its
// picture and table.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>
#include <QChartView>
#include <QListWidget>
#include <QLineSeries>

#include "commands/games/games.h"
#include "commands/reports/report_import.h"
#include "commands/reports/status_history.h"
#include "commands/session/session.h"
#include "reports/report_fixture.h"
#include "shell/console_seams.h"
#include "support/fake_session.h"
#include "ui/chart_plot.h"
#include "ui/chart_plot_loader.h"
#include "ui/main_window.h"
#include "ui/notebooks.h"
#include "ui/pages/charts_page.h"
#include "two_race_game.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

// The corpus game's reports, and one report of a game "G" with one turn.
void ImportCorpus(Session& s, FakeDialogs& dialogs, const QString& folder) {
  for (const QString& file : CorpusReportFiles(kCorpus + QStringLiteral("/Andromeda"))) {
    const QFileInfo info(file);
    QFile::copy(info.filePath(), folder + QStringLiteral("/!!Import/") + info.dir().dirName() + u'-' + info.fileName());
  }
  QFile one(folder + QStringLiteral("/!!Import/g.rep"));
  QVERIFY(one.open(QIODevice::WriteOnly));
  one.write("Lyra Report for Galaxy PLUS G Turn 3\r\n    Galaxy PLUS version 1.0\r\n\r\n    Size: 100  Planets: 50  "
            "Players: 2\r\n\r\n\t\tStatus of Players\r\n\r\nN D W S C P I # R\r\n"
            "Lyra 1.00 1.00 1.00 1.00 100.00 100.00 2 -\r\nVega 1.00 1.00 1.00 1.00 90.00 90.00 2 War\r\n\r\n");
  one.close();
  QVERIFY(RunCommand(s, [&] {
    ImportReports(s, [](const QString&) { return true; }, ConsoleImportQuestions(dialogs, false, true));
  }));
}

QList<QStringList> GridText(QTableView* grid) {
  QAbstractItemModel* model = grid->model();
  QList<QStringList> rows;
  QStringList head;
  for (int c = 0; c < model->columnCount(); ++c) head << model->headerData(c, Qt::Horizontal).toString();
  rows << head;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
    rows << row;
  }
  return rows;
}

}  // namespace

class ChartsPageTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void thePageIsBuiltWhenFirstOpenedAndFollowsMeasureAndGame();
};

void ChartsPageTest::thePageIsBuiltWhenFirstOpenedAndFollowsMeasureAndGame() {
  WindowOfTwoRaces w;
  ImportCorpus(w.s, w.fake.dialogs, w.dir.path());
  auto* notebook = Named<GameNotebook>(w.window, "gameNotebook");
  QVERIFY(notebook);
  QCOMPARE(notebook->tabText(kChartsPage), QStringLiteral("Графики"));
  // Nothing of the page, and no Qt Charts, before it is opened.
  QVERIFY(!notebook->Charts());
  QVERIFY(!w.window.findChild<QWidget*>(QStringLiteral("chartsMeasure")));
  QVERIFY(!ChartModuleLoaded());

  QVERIFY(RunCommand(w.s, [&] { SelectGameNamed(w.s, QStringLiteral("Andromeda")); }));
  w.fake.dialogs.shown.clear();
  notebook->setCurrentIndex(kChartsPage);
  ChartsPage* page = notebook->Charts();
  QVERIFY(page);
  QVERIFY(page->isVisible());
  QVERIFY(ChartModuleLoaded());
  QVERIFY(page->Plot());
  auto* area = Named<QStackedWidget>(w.window, "chartsArea");
  QCOMPARE(area->currentWidget(), page->Plot()->Widget());
  QCOMPARE(area->currentWidget()->objectName(), QStringLiteral("chartsPlot"));

  // The table is the measure's history of the store, a column a race.
  GameHistory history;
  QVERIFY(RunCommand(w.s, [&] { history = ReadGameHistory(w.s, QStringLiteral("Andromeda")); }));
  auto* table = Named<QTableView>(w.window, "chartsTable");
  QCOMPARE(page->CurrentMeasure(), Measure::Population);
  QCOMPARE(GridText(table), HistoryTable(history, Measure::Population));
  QCOMPARE(table->model()->rowCount(), 7);
  auto* measure = Named<QComboBox>(w.window, "chartsMeasure");
  measure->setCurrentIndex(int(AllMeasures().indexOf(Measure::Military)));
  QCOMPARE(page->CurrentMeasure(), Measure::Military);
  QCOMPARE(GridText(table), HistoryTable(history, Measure::Military));
  QCOMPARE(measure->toolTip(), QStringLiteral("военный потенциал = I × (W + S)"));
  auto* ranks = Named<QTableView>(w.window, "chartsRanks");
  QCOMPARE(GridText(ranks), RankTable(history, Measure::Military, 5));
  Named<QSpinBox>(w.window, "chartsRankSince")->setValue(2);
  QCOMPARE(GridText(ranks), RankTable(history, Measure::Military, 2));
  QCOMPARE(Named<QSpinBox>(w.window, "chartsFirstTurn")->value(), 0);
  QCOMPARE(Named<QSpinBox>(w.window, "chartsLastTurn")->value(), 6);

  // Hovering a point tells its race, turn and value.
  auto* view = page->Plot()->Widget()->findChild<QChartView*>(QStringLiteral("chartsView"));
  QVERIFY(view);
  // Every race is in the list beside the chart, which scrolls where the
  // chart's own legend would leave some out.
  auto* legend = Named<QListWidget>(w.window, "chartsLegend");
  QCOMPARE(legend->count(), int(view->chart()->series().size()));
  QCOMPARE(legend->count(), int(history.Races().size()));
  QLineSeries* draco = nullptr;
  for (QAbstractSeries* series : view->chart()->series())
    if (series->name() == QStringLiteral("Draco")) draco = qobject_cast<QLineSeries*>(series);
  QVERIFY(draco);
  // The others hidden, so no other line's point is as near.
  for (QAbstractSeries* series : view->chart()->series())
    if (series != draco) page->Plot()->SetLineShown(series->name(), false);
  const QPointF point = draco->points().at(2);
  const QPoint at = view->mapFromScene(view->chart()->mapToScene(view->chart()->mapToPosition(point, draco)));
  // Sent to the viewport itself: the offscreen window's cursor is not where the widget is.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &move);
  QCOMPARE(page->Plot()->Hovered(), QStringLiteral("Draco, ход %1: %2").arg(point.x()).arg(point.y(), 0, 'f', 2));
  for (QAbstractSeries* series : view->chart()->series()) page->Plot()->SetLineShown(series->name(), true);
  // A click on a race in the legend hides its line and its column, also
  // over another measure, and a second click shows them again.
  const auto dracoColumn = [&] {
    return int(GridText(table).first().indexOf(QStringLiteral("Draco")));
  };
  const auto clickLegend = [&] {
    const QList<QListWidgetItem*> items = legend->findItems(QStringLiteral("Draco"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // As a click on its box does.
    items[0]->setCheckState(items[0]->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  };
  clickLegend();
  QVERIFY(!page->Plot()->LineShown(QStringLiteral("Draco")));
  QVERIFY(table->isColumnHidden(dracoColumn()));
  measure->setCurrentIndex(int(AllMeasures().indexOf(Measure::Drive)));
  QVERIFY(!page->Plot()->LineShown(QStringLiteral("Draco")));
  QCOMPARE(legend->findItems(QStringLiteral("Draco"), Qt::MatchExactly).value(0)->checkState(), Qt::Unchecked);
  QVERIFY(table->isColumnHidden(dracoColumn()));
  QVERIFY(page->Plot()->LineShown(QStringLiteral("Lupus")));
  clickLegend();
  QVERIFY(page->Plot()->LineShown(QStringLiteral("Draco")));
  QVERIFY(!table->isColumnHidden(dracoColumn()));
  measure->setCurrentIndex(int(AllMeasures().indexOf(Measure::Military)));

  // The picture and the table, where the player says.
  const QString png = w.dir.path() + QStringLiteral("/chart.png");
  w.fake.dialogs.shown.clear();
  w.fake.dialogs.files = {png};
  Named<QPushButton>(w.window, "chartsSavePng")->click();
  QCOMPARE(w.fake.dialogs.shown,
           QStringList{QStringLiteral("SaveFile: Сохранить как PNG | %1/Andromeda/Andromeda-военный_потенциал.png | "
                                      "Рисунки PNG (*.png)")
                           .arg(w.dir.path())});
  QImage image(png);
  QVERIFY(!image.isNull());
  QVERIFY(image.width() > 100 && image.height() > 100);
  const QString csv = w.dir.path() + QStringLiteral("/chart");
  w.fake.dialogs.files = {csv};
  Named<QPushButton>(w.window, "chartsSaveCsv")->click();
  QFile saved(csv + QStringLiteral(".csv"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(saved.readAll()), CsvText(HistoryTable(history, Measure::Military)));

  // Another game: one turn, said instead of drawn.
  QVERIFY(RunCommand(w.s, [&] { SelectGameNamed(w.s, QStringLiteral("G")); }));
  auto* message = Named<QLabel>(w.window, "chartsMessage");
  QCOMPARE(area->currentWidget(), message);
  QCOMPARE(message->text(),
           QStringLiteral("Отчеты игры есть только за один ход (3): график появится со вторым ходом."));
  QVERIFY(!Named<QPushButton>(w.window, "chartsSavePng")->isEnabled());
  QCOMPARE(table->model()->rowCount(), 1);
  // And back: drawn again.
  QVERIFY(RunCommand(w.s, [&] { SelectGameNamed(w.s, QStringLiteral("Andromeda")); }));
  QCOMPARE(area->currentWidget(), page->Plot()->Widget());
  QCOMPARE(GridText(table), HistoryTable(history, Measure::Military));
}

QTEST_MAIN(ChartsPageTest)
#include "charts_page_test.moc"
