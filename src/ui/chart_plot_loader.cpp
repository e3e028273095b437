#include "ui/chart_plot_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace zunt {
namespace {

const QString kModuleName = QStringLiteral("zunt_charts.so");

QStringList Candidates() {
  const QString bin = QCoreApplication::applicationDirPath();
  return {bin + QStringLiteral("/../") + QStringLiteral(ZUNT_MODULE_LIBDIR) + QStringLiteral("/zunt/") + kModuleName,
          QStringLiteral(ZUNT_MODULE_INSTALLED) + u'/' + kModuleName, bin + u'/' + kModuleName,
          QStringLiteral(ZUNT_MODULE_BUILT) + u'/' + kModuleName};
}

QLibrary*& Module() {
  static QLibrary* module = nullptr;
  return module;
}

}  // namespace

std::unique_ptr<ChartPlot> LoadChartPlot(QWidget* parent, QString& error) {
  if (!Module()) {
    QStringList tried;
    for (const QString& path : Candidates()) {
      if (!QFileInfo(path).isFile()) {
        tried << path;
        continue;
      }
      auto* library = new QLibrary(QFileInfo(path).absoluteFilePath());
      if (library->load()) {
        Module() = library;
        break;
      }
      tried << path + QStringLiteral(" (") + library->errorString() + u')';
      delete library;
    }
    if (!Module()) {
      error = QStringLiteral("Модуль графиков не загружается : ") + tried.join(QStringLiteral(", "));
      return nullptr;
    }
  }
  const auto make = reinterpret_cast<MakeChartPlot>(Module()->resolve(kMakeChartPlotSymbol));
  if (!make) {
    error = QStringLiteral("Модуль графиков не загружается : ") + Module()->errorString();
    return nullptr;
  }
  return std::unique_ptr<ChartPlot>(make(parent));
}

bool ChartModuleLoaded() { return Module() != nullptr; }

}  // namespace zunt
