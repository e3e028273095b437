// The charts module: the chart of the page "Графики" drawn with Qt Charts.
// Loaded by the window when the page is first opened.
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHash>
#include <QHBoxLayout>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPen>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>
#include <cmath>
#include <functional>

#include "ui/chart_plot.h"

namespace zunt {
namespace {

// Distinct hues, repeated with lighter shades for more races.
QColor LineColour(int i) {
  // Built once, on the first call, and shared by later ones.
  static const QColor base[] = {QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),
                                QColor(214, 39, 40),   QColor(148, 103, 189), QColor(140, 86, 75),
                                QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                QColor(23, 190, 207)};
  const int n = int(std::size(base));
  QColor c = base[i % n];
  return (i / n) % 2 ? c.lighter(140) : c;
}

// Tells the chart where the mouse is over it.
class HoverView : public QChartView {
 public:
  // Without tracking, Qt sends move events only while a button is held. It is set on the viewport
  // because that is the widget under the mouse in a graphics view.
  HoverView(QChart* chart, QWidget* parent) : QChartView(chart, parent) { viewport()->setMouseTracking(true); }
  std::function<void(const QPointF& at)> onHover;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    QChartView::mouseMoveEvent(event);
    // From viewport pixels to the scene, then to the chart's own coordinates, the ones in which
    // TipAt gets the data points from mapToPosition.
    if (onHover) onHover(chart()->mapFromScene(mapToScene(event->position().toPoint())));
  }
  void leaveEvent(QEvent* event) override {
    QChartView::leaveEvent(event);
    // A place far from any point on screen, so TipAt finds nothing near and the tip goes away with
    // the mouse.
    if (onHover) onHover(QPointF(-1e9, -1e9));
  }
};

constexpr double kHoverPixels = 8;

// Keeps three things in step by the line's name: the series in the chart, its ticked row in the
// list and its tips. Draw rebuilds all three; ticks by the player and calls from outside both pass
// through SetLineShown.
class QtChartPlot : public ChartPlot {
 public:
  explicit QtChartPlot(QWidget* parent)
      : area_(new QWidget(parent)), chart_(new QChart), view_(new HoverView(chart_, area_)), legend_(new QListWidget(area_)) {
    // The chart's own legend cannot scroll, so a game of more races than fit
    // beside the chart would leave some of them out of reach: the races are
    // listed beside it instead, each ticked while its line is shown.
    auto* layout = new QHBoxLayout(area_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view_, 1);
    layout->addWidget(legend_);
    legend_->setObjectName(QStringLiteral("chartsLegend"));
    legend_->setMaximumWidth(180);
    legend_->setUniformItemSizes(true);
    // itemChanged comes for a change of any kind in a row, so the tick is compared with the line's
    // state and only a real difference goes on. SetLineShown blocks the list's signals, so
    // onToggled tells of the player's ticks and not of calls from the program.
    QObject::connect(legend_, &QListWidget::itemChanged, legend_, [this](QListWidgetItem* item) {
      const QString name = item->text();
      const bool shown = item->checkState() == Qt::Checked;
      if (shown == LineShown(name)) return;
      SetLineShown(name, shown);
      if (onToggled) onToggled(name, shown);
    });
    view_->onHover = [this](const QPointF& at) { ShowTip(at); };
    // The tip of the point under the mouse, in a box beside it.
    tipBox_ = new QGraphicsRectItem(chart_);
    tipBox_->setBrush(QColor(255, 255, 225));
    tipBox_->setPen(QPen(Qt::darkGray));
    // Above the lines, which would otherwise be drawn over the tip.
    tipBox_->setZValue(100);
    tipText_ = new QGraphicsSimpleTextItem(tipBox_);
    tipBox_->hide();
    area_->setObjectName(QStringLiteral("chartsPlot"));
    view_->setObjectName(QStringLiteral("chartsView"));
    view_->setRenderHint(QPainter::Antialiasing);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    x_->setTitleText(QStringLiteral("ход"));
    x_->setLabelFormat(QStringLiteral("%d"));
    y_->setLabelFormat(QStringLiteral("%.6g"));
  }

  QWidget* Widget() override { return area_; }

  void Draw(const QString& title, const QList<PlotLine>& lines, int first, int last) override {
    // This deletes the series objects, so the pointers in both hashes are dead from here on and
    // are cleared at once. The axes stay in the chart and are attached again to each new series.
    chart_->removeAllSeries();
    series_.clear();
    tips_.clear();
    // Filling the list changes its items too. A new item has no tick until setCheckState, so the
    // handler would take it for a line switched off, hide it and report that to onToggled.
    const QSignalBlocker quiet(legend_);
    legend_->clear();
    chart_->setTitle(title);
    double top = 0;
    int i = 0;
    for (const PlotLine& line : lines) {
      auto* series = new QLineSeries;
      series->setName(line.name);
      series->replace(line.points);
      for (const QPointF& p : line.points) top = std::max(top, p.y());
      QPen pen(LineColour(i++));
      pen.setWidthF(line.thick ? 3.5 : 1.5);
      if (line.dashed) pen.setStyle(Qt::DashLine);
      series->setPen(pen);
      chart_->addSeries(series);
      // An axis can be attached only to a series already in the chart, so addSeries comes first.
      series->attachAxis(x_);
      series->attachAxis(y_);
      tips_.insert(series, line.tips);
      series_.insert(line.name, series);
      auto* item = new QListWidgetItem(Swatch(pen), line.name, legend_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
      item->setToolTip(line.name);  // a long name is cut short in the list
      if (line.thick) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
    }
    // A twentieth of room above the highest point: a top of 200 gives 210 before the rounding to
    // nice numbers. With no lines, or nothing above zero, the range is 0 to 1, as it must not be
    // empty.
    y_->setRange(0, top > 0 ? top * 1.05 : 1);
    y_->applyNiceNumbers();
    Zoom(first, last);
  }

  void Zoom(int first, int last) override {
    // At least one turn wide: first and last both 5 give the range 5 to 6 with 2 ticks. Turns 1 to
    // 9 get 9 ticks, one a turn; longer stretches stop at 13.
    x_->setRange(first, std::max(last, first + 1));
    x_->setTickCount(std::min(std::max(last - first, 1), 12) + 1);
  }

  // Sets the line and its tick together without calling onToggled. A name that is not drawn is
  // ignored.
  void SetLineShown(const QString& name, bool shown) override {
    QLineSeries* series = series_.value(name);
    if (!series) return;
    series->setVisible(shown);
    const QSignalBlocker quiet(legend_);
    for (QListWidgetItem* item : legend_->findItems(name, Qt::MatchExactly))
      item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  }

  // False also for a name that is not drawn.
  bool LineShown(const QString& name) const override {
    const QLineSeries* series = series_.value(name);
    return series && series->isVisible();
  }

  // The chart with the races' list as it stands beside it.
  QImage Image() override { return area_->grab().toImage(); }
  QString Hovered() const override { return tipBox_->isVisible() ? tipText_->text() : QString(); }

 private:
  void ShowTip(const QPointF& at) {
    QPointF where;
    const QString tip = TipAt(at, where);
    // Empty both when no point is near and when the nearest one has no text.
    if (tip.isEmpty()) return tipBox_->hide();
    tipText_->setText(tip);
    // Measured after the new text is set, since the box is sized from it: 4 pixels of margin at
    // the sides, 2 above and below.
    const QRectF text = tipText_->boundingRect();
    tipText_->setPos(4, 2);
    tipBox_->setRect(0, 0, text.width() + 8, text.height() + 4);
    // Above and right of the point, kept inside the chart.
    QPointF pos = where + QPointF(10, -text.height() - 14);
    const QRectF area = chart_->boundingRect();
    // Leaves 4 pixels free at the right: with the edge at 500 and a text 100 wide, x is at most
    // 388 and the box, 108 wide, ends at 496.
    pos.setX(std::min(pos.x(), area.right() - text.width() - 12));
    pos.setY(std::max(pos.y(), area.top() + 2));
    tipBox_->setPos(pos);
    tipBox_->show();
  }

  QString TipAt(const QPointF& at, QPointF& where) const {
    // Squared distances are compared, which saves the root. An offset of 5 and 6 gives 61, under
    // 64, and counts; 6 and 6 gives 72 and does not.
    double best = kHoverPixels * kHoverPixels;
    QString tip;
    for (auto it = tips_.begin(); it != tips_.end(); ++it) {
      QLineSeries* series = it.key();
      // A hidden line must not answer for a point the player cannot see.
      if (!series->isVisible()) continue;
      const QList<QPointF> points = series->points();
      for (qsizetype k = 0; k < points.size(); ++k) {
        const QPointF d = chart_->mapToPosition(points[k], series) - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < best) {
          best = distance;
          where = chart_->mapToPosition(points[k], series);
          // Tips go with points by position; a list shorter than the points gives an empty text
          // here instead of reading past its end.
          tip = it.value().value(k);
        }
      }
    }
    return tip;
  }

  // A short stretch of the line as the chart draws it.
  static QIcon Swatch(const QPen& pen) {
    QPixmap swatch(24, 12);
    // A new pixmap holds undefined pixels until it is filled.
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    QPen drawn = pen;
    // Thick lines, 3.5 wide in the chart, are drawn 3 wide here; thinner ones keep their width.
    drawn.setWidthF(std::min(pen.widthF(), 3.0));
    painter.setPen(drawn);
    painter.drawLine(0, 6, 24, 6);
    return QIcon(swatch);
  }

  // The order of the first four matters: members are initialised as declared, and view_ and
  // legend_ are built from area_ and chart_.
  QWidget* area_;
  QChart* chart_;
  HoverView* view_;
  QListWidget* legend_;
  QGraphicsRectItem* tipBox_;
  QGraphicsSimpleTextItem* tipText_;
  // The axes are made before the constructor's body runs, which hands them to the chart with
  // addAxis.
  QValueAxis* x_ = new QValueAxis;
  QValueAxis* y_ = new QValueAxis;
  QHash<QString, QLineSeries*> series_;
  // The tips of each series, in the order of its points.
  QHash<QLineSeries*, QStringList> tips_;
};

}  // namespace
}  // namespace zunt

// C linkage keeps the exported name plain, so that it can be looked up by this name when the
// module is loaded.
extern "C" Q_DECL_EXPORT zunt::ChartPlot* zunt_make_chart_plot(QWidget* parent) { return new zunt::QtChartPlot(parent); }
