/*
 * Shows the history of the selected game as a chart with a table beside it, and as a table of race
 * ranks. Show marks the data stale, Reload reads it into history_ once the page is visible, and
 * Redraw fills both tables and the chart from that copy. Changing the measure redraws without
 * reading again, the turn boxes only zoom the chart, and the rank interval refills only the ranks.
 * The set hidden_ ties the chart to its table: a line switched off in one hides the column of the
 * same name in the other.
 */
#include "ui/pages/charts_page.h"

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include "commands/reports/chart_commands.h"
#include "commands/session/session.h"
#include "ui/chart_plot.h"
#include "ui/chart_plot_loader.h"
#include "ui/text_table_model.h"

namespace zunt {
namespace {

constexpr int kDefaultSince = 5;

// A read-only grid over a text model; its columns sized from the first rows.
QTableView* Grid(const char* name, TextTableModel* model) {
  auto* grid = new QTableView;
  grid->setObjectName(QString::fromLatin1(name));
  // The view does not own the model; the callers give it the page as parent, which keeps it alive.
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  // Limits how many rows are measured, so the resizing after each refill stays cheap in a long
  // table.
  grid->horizontalHeader()->setResizeContentsPrecision(20);
  return grid;
}

QSpinBox* TurnBox(const char* name, const QString& tip) {
  auto* box = new QSpinBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(tip);
  // Both boxes stand at 0 with the range 0 to 0 until the first Reload, which counts as showing
  // the whole range.
  box->setRange(0, 0);
  return box;
}

}  // namespace

ChartsPage::ChartsPage(Session& session, QWidget* parent) : Page(session, Change::Games | Change::Reports, parent) {
  measure_ = new QComboBox;
  measure_->setObjectName(QStringLiteral("chartsMeasure"));
  for (Measure m : AllMeasures()) {
    // The measure travels as item data, so CurrentMeasure does not depend on the order of the
    // list.
    measure_->addItem(MeasureName(m), int(m));
    measure_->setItemData(measure_->count() - 1, MeasureHint(m), Qt::ToolTipRole);
  }
  measure_->setToolTip(MeasureHint(CurrentMeasure()));
  first_ = TurnBox("chartsFirstTurn", QStringLiteral("С хода"));
  last_ = TurnBox("chartsLastTurn", QStringLiteral("По ход"));
  savePng_ = new QPushButton(QStringLiteral("Сохранить как PNG"));
  savePng_->setObjectName(QStringLiteral("chartsSavePng"));
  saveCsv_ = new QPushButton(QStringLiteral("Сохранить как CSV"));
  saveCsv_->setObjectName(QStringLiteral("chartsSaveCsv"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Показатель:")));
  bar->addWidget(measure_);
  bar->addSpacing(12);
  bar->addWidget(new QLabel(QStringLiteral("Ходы с")));
  bar->addWidget(first_);
  bar->addWidget(new QLabel(QStringLiteral("по")));
  bar->addWidget(last_);
  bar->addStretch(1);
  bar->addWidget(savePng_);
  bar->addWidget(saveCsv_);

  area_ = new QStackedWidget;
  area_->setObjectName(QStringLiteral("chartsArea"));
  message_ = new QLabel;
  message_->setObjectName(QStringLiteral("chartsMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  // Added first, so the stack shows the message until a chart has been drawn.
  area_->addWidget(message_);
  table_ = Grid("chartsTable", tableModel_ = new TextTableModel(this));
  auto* split = new QSplitter(Qt::Horizontal);
  split->setObjectName(QStringLiteral("chartsSplitter"));
  split->addWidget(area_);
  split->addWidget(table_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  // The chart gets the room; the table scrolls.
  split->setSizes({750, 250});
  table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("chartsStatus"));

  auto* chartTab = new QWidget;
  auto* chartLayout = new QVBoxLayout(chartTab);
  chartLayout->addWidget(split, 1);
  chartLayout->addWidget(status_);

  since_ = new QSpinBox;
  since_->setObjectName(QStringLiteral("chartsRankSince"));
  since_->setRange(1, 999);
  since_->setValue(kDefaultSince);
  since_->setSuffix(QStringLiteral(" ход."));
  ranks_ = Grid("chartsRanks", ranksModel_ = new TextTableModel(this));
  auto* ranksTab = new QWidget;
  auto* ranksLayout = new QVBoxLayout(ranksTab);
  auto* ranksBar = new QHBoxLayout;
  ranksBar->addWidget(new QLabel(QStringLiteral("Места рас в последнем ходу по показателю; изменение за")));
  ranksBar->addWidget(since_);
  ranksBar->addStretch(1);
  ranksLayout->addLayout(ranksBar);
  ranksLayout->addWidget(ranks_, 1);

  auto* views = new QTabWidget;
  views->setObjectName(QStringLiteral("chartsViews"));
  views->addTab(chartTab, QStringLiteral("График"));
  views->addTab(ranksTab, QStringLiteral("Места"));
  // The measure and the turns above both views.
  auto* content = new QWidget;
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 4, 0, 0);
  contentLayout->addLayout(bar);
  contentLayout->addWidget(views, 1);
  SetContent(content);

  // Connected after the widgets exist: the first item added to the box becomes current at once,
  // and a Redraw at that moment would use tables not made yet.
  connect(measure_, &QComboBox::currentIndexChanged, this, [this] {
    measure_->setToolTip(MeasureHint(CurrentMeasure()));
    Redraw();
  });
  // Each box covers all turns, so the first can pass the last while the player changes them one by
  // one. With 10 and 5 the chart stays as it is; raising the 5 to 12 zooms to 10 to 12. Before the
  // first drawing there is no plot to zoom.
  const auto zoom = [this] {
    if (plot_ && first_->value() <= last_->value()) plot_->Zoom(first_->value(), last_->value());
  };
  connect(first_, &QSpinBox::valueChanged, this, zoom);
  connect(last_, &QSpinBox::valueChanged, this, zoom);
  connect(since_, &QSpinBox::valueChanged, this, [this] { FillRanks(); });
  connect(savePng_, &QPushButton::clicked, this, [this] { SavePicture(); });
  // Gets the whole history_, so neither the turn range nor the hidden lines narrow the saved
  // table.
  connect(saveCsv_, &QPushButton::clicked, this,
          [this] { Run([this] { SaveChartTable(s_, CurrentMeasure(), history_); }, false); });
}

ChartsPage::~ChartsPage() = default;

Measure ChartsPage::CurrentMeasure() const { return Measure(measure_->currentData().toInt()); }

// While the page is hidden this only sets the flag, so several changes cost one read when it is
// next shown.
void ChartsPage::Show() {
  dirty_ = true;
  if (isVisible()) Reload();
}

void ChartsPage::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  if (dirty_) Reload();
}

void ChartsPage::Reload() {
  // Cleared before the read, so a failed read is not repeated at every showing but waits for the
  // next Show. The failure leaves history_, game_ and the drawing as they were.
  dirty_ = false;
  GameHistory history;
  if (!Run([&] { history = SelectedGameHistory(s_); }, false)) return;
  const bool otherGame = game_ != s_.Game();
  game_ = s_.Game();
  // Hidden lines are remembered by name and belong to one game; a reload of the same game keeps
  // them.
  if (otherGame) hidden_.clear();
  history_ = history;
  const QList<int> turns = history_.Turns();
  const int lo = turns.isEmpty() ? 0 : turns.first(), hi = turns.isEmpty() ? 0 : turns.last();
  {
    // Without the blocking, each new range or value would zoom the old drawing before Redraw
    // replaces it.
    QSignalBlocker a(first_), b(last_);
    // Must be worked out before setRange moves the limits. With turns 1 to 20 all shown, a new
    // turn 21 widens the boxes to 1 and 21; a player's choice of 5 to 20 stays 5 to 20.
    const bool whole = otherGame || (first_->value() == first_->minimum() && last_->value() == last_->maximum());
    first_->setRange(lo, hi);
    last_->setRange(lo, hi);
    // A new game, or a range that was the whole one, shows every turn.
    if (whole) {
      first_->setValue(lo);
      last_->setValue(hi);
    }
  }
  Redraw();
}

// The status and both tables are filled before the early returns, so they follow history_ even
// when no chart can be drawn. The CSV button needs only rows, while the PNG button needs something
// to draw.
void ChartsPage::Redraw() {
  const QString nothing = NothingToDrawText(history_);
  status_->setText(HistoryStatusText(history_));
  FillTable();
  FillRanks();
  savePng_->setEnabled(nothing.isEmpty());
  saveCsv_->setEnabled(!history_.rows.isEmpty());
  if (!nothing.isEmpty()) {
    message_->setText(nothing);
    area_->setCurrentWidget(message_);
    return;
  }
  // The plot is loaded when there is first something to draw and then kept. After a failure plot_
  // stays null, so the next Redraw tries again, and the error takes the chart's place.
  if (!plot_) {
    QString error;
    plot_ = LoadChartPlot(area_, error);
    if (!plot_) {
      message_->setText(error);
      area_->setCurrentWidget(message_);
      savePng_->setEnabled(false);
      return;
    }
    area_->addWidget(plot_->Widget());
    plot_->onToggled = [this](const QString& name, bool shown) {
      if (shown)
        hidden_.remove(name);
      else
        hidden_.insert(name);
      HideColumns();
    };
  }
  QList<PlotLine> lines;
  for (const RaceSeries& s : SeriesOf(history_, CurrentMeasure()))
    lines << PlotLine{s.race, s.points, s.tips, s.own, s.dead};
  plot_->Draw(MeasureName(CurrentMeasure()) + QStringLiteral(" — ") + game_, lines, first_->value(), last_->value());
  // Draw is not told which lines are hidden, so the player's choice is applied again after each
  // drawing, to the chart here and to the table in HideColumns.
  for (const QString& name : std::as_const(hidden_)) plot_->SetLineShown(name, false);
  HideColumns();
  area_->setCurrentWidget(plot_->Widget());
}

void ChartsPage::FillTable() {
  tableModel_->SetRows(HistoryTable(history_, CurrentMeasure()));
  tableModel_->SetBoldHeaders(QSet<QString>(history_.ownRaces.begin(), history_.ownRaces.end()));
  table_->resizeColumnsToContents();
}

// Row 0 holds the headings, which must equal the line names for a match. Each column from 1 on is
// set either way, so one switched on again comes back; column 0 is left alone. With B hidden, the
// headings A and B in columns 1 and 2 leave only column 1 shown. An empty model gives no headings
// and nothing happens.
void ChartsPage::HideColumns() {
  const QStringList head = tableModel_->Rows().value(0);
  for (int c = 1; c < head.size(); ++c) table_->setColumnHidden(c, hidden_.contains(head[c]));
}

void ChartsPage::FillRanks() {
  ranksModel_->SetRows(RankTable(history_, CurrentMeasure(), since_->value()), 1);
  ranks_->resizeColumnsToContents();
}

void ChartsPage::SavePicture() {
  // No plot exists until the first successful drawing.
  if (!plot_) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  plot_->Image().save(&buffer, "PNG");
  // The image is already encoded in memory here, so the command receives finished PNG bytes and
  // needs nothing from the plot.
  Run([&] { SaveChartPicture(s_, CurrentMeasure(), png); }, false);
}

}  // namespace zunt
