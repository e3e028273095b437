#pragma once
// The chart of the page "Графики", drawn by the charts module (Qt Charts),
// which the window loads only when the page is first opened. Only Qt types
// cross between the two, so the module links nothing of the program.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zunt {

struct PlotLine {
  QString name;
  QList<QPointF> points;  // turn, value
  QStringList tips;       // shown on hovering each point
  bool thick = false;     // one of the player's own races
  bool dashed = false;    // a dead race
};

class ChartPlot {
 public:
  virtual ~ChartPlot() = default;
  // The chart's widget, owned by its parent.
  virtual QWidget* Widget() = 0;
  // Draws the lines anew over the turns first..last.
  virtual void Draw(const QString& title, const QList<PlotLine>& lines, int first, int last) = 0;
  // The turns shown, the lines kept.
  virtual void Zoom(int first, int last) = 0;
  // Shows or hides one race's line, as a click on its legend entry does.
  virtual void SetLineShown(const QString& name, bool shown) = 0;
  virtual bool LineShown(const QString& name) const = 0;
  // The tip shown for the point under the mouse ("race, ход N: value"),
  // empty when none.
  virtual QString Hovered() const = 0;
  // The chart as drawn now.
  virtual QImage Image() = 0;
  // Told when a legend click shows or hides a line.
  std::function<void(const QString& name, bool shown)> onToggled;
};

// The module's one entry point.
using MakeChartPlot = ChartPlot* (*)(QWidget* parent);
inline constexpr const char* kMakeChartPlotSymbol = "zunt_make_chart_plot";

}  // namespace zunt
