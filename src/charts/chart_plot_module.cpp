// The charts module: the chart of the page "Графики" drawn with Qt Charts.
// Loaded by the window when the page is first opened.
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHash>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QToolTip>
#include <QValueAxis>
#include <cmath>

#include "ui/chart_plot.h"

namespace zunt {
namespace {

// Distinct hues, repeated with lighter shades for more races.
QColor LineColour(int i) {
  static const QColor base[] = {QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),
                                QColor(214, 39, 40),   QColor(148, 103, 189), QColor(140, 86, 75),
                                QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                QColor(23, 190, 207)};
  const int n = int(std::size(base));
  QColor c = base[i % n];
  return (i / n) % 2 ? c.lighter(140) : c;
}

class QtChartPlot : public ChartPlot {
 public:
  explicit QtChartPlot(QWidget* parent) : chart_(new QChart), view_(new QChartView(chart_, parent)) {
    view_->setObjectName(QStringLiteral("chartsPlot"));
    view_->setRenderHint(QPainter::Antialiasing);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignRight);
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    x_->setTitleText(QStringLiteral("ход"));
    x_->setLabelFormat(QStringLiteral("%d"));
  }

  QWidget* Widget() override { return view_; }

  void Draw(const QString& title, const QList<PlotLine>& lines, int first, int last) override {
    chart_->removeAllSeries();
    series_.clear();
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
      series->attachAxis(x_);
      series->attachAxis(y_);
      const QStringList tips = line.tips;
      const QList<QPointF> points = line.points;
      QObject::connect(series, &QLineSeries::hovered, view_, [tips, points](const QPointF& at, bool state) {
        if (!state || points.isEmpty()) return QToolTip::hideText();
        qsizetype nearest = 0;
        for (qsizetype k = 1; k < points.size(); ++k)
          if (std::abs(points[k].x() - at.x()) < std::abs(points[nearest].x() - at.x())) nearest = k;
        QToolTip::showText(QCursor::pos(), tips.value(nearest));
      });
      series_.insert(line.name, series);
    }
    y_->setRange(0, top > 0 ? top * 1.05 : 1);
    y_->applyNiceNumbers();
    Zoom(first, last);
    for (QLegendMarker* marker : chart_->legend()->markers())
      QObject::connect(marker, &QLegendMarker::clicked, view_, [this, marker] {
        const QString name = marker->label();
        SetLineShown(name, !LineShown(name));
        if (onToggled) onToggled(name, LineShown(name));
      });
  }

  void Zoom(int first, int last) override {
    x_->setRange(first, std::max(last, first + 1));
    x_->setTickCount(std::min(std::max(last - first, 1), 12) + 1);
  }

  void SetLineShown(const QString& name, bool shown) override {
    QLineSeries* series = series_.value(name);
    if (!series) return;
    series->setVisible(shown);
    // The legend entry stays, greyed, so the line can be shown again.
    for (QLegendMarker* marker : chart_->legend()->markers(series)) {
      marker->setVisible(true);
      QFont font = marker->font();
      font.setStrikeOut(!shown);
      marker->setFont(font);
      QBrush label = marker->labelBrush();
      label.setColor(shown ? Qt::black : Qt::gray);
      marker->setLabelBrush(label);
    }
  }

  bool LineShown(const QString& name) const override {
    const QLineSeries* series = series_.value(name);
    return series && series->isVisible();
  }

  QImage Image() override { return view_->grab().toImage(); }

 private:
  QChart* chart_;
  QChartView* view_;
  QValueAxis* x_ = new QValueAxis;
  QValueAxis* y_ = new QValueAxis;
  QHash<QString, QLineSeries*> series_;
};

}  // namespace
}  // namespace zunt

extern "C" Q_DECL_EXPORT zunt::ChartPlot* zunt_make_chart_plot(QWidget* parent) { return new zunt::QtChartPlot(parent); }
