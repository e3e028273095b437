#pragma once
// Loads the charts module on first use: the installed one beside the
// program's library folder, else the one beside the program (a build
// folder), else the build folder this program was built in.
#include <QString>
#include <memory>

#include "ui/chart_plot.h"

namespace zunt {

// A new chart in the parent, or nothing with why in `error`.
std::unique_ptr<ChartPlot> LoadChartPlot(QWidget* parent, QString& error);
// Whether this process has loaded the module (for the start-up's check).
bool ChartModuleLoaded();

}  // namespace zunt
