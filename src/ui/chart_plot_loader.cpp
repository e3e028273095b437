/*
 * Looks up the factory function by name in the charts module and calls it for the parent. A failed
 * lookup gives nullptr and puts the reason in `error`, which success leaves untouched.
 */
#include "ui/chart_plot_loader.h"

#include "app/program_module.h"

namespace zunt {
namespace {

const QString kModuleName = QStringLiteral("zunt_charts.so");

}  // namespace

std::unique_ptr<ChartPlot> LoadChartPlot(QWidget* parent, QString& error) {
  QString why;
  const auto make = reinterpret_cast<MakeChartPlot>(ProgramModuleFunction(kModuleName, kMakeChartPlotSymbol, why));
  if (!make) {
    error = QStringLiteral("Модуль графиков не загружается : ") + why;
    return nullptr;
  }
  return std::unique_ptr<ChartPlot>(make(parent));
}

bool ChartModuleLoaded() { return ProgramModuleLoaded(kModuleName); }

}  // namespace zunt
