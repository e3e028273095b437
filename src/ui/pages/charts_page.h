#pragma once
// The game page "Графики": a measure of the races' status tables over the
// turns, one line a race, with its table, and the ranks of the latest turn.
// Built when the page is first opened; the chart comes from the charts
// module, loaded then.
#include <QSet>
#include <memory>

#include "reports/status_measures.h"
#include "ui/pages/page.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTabWidget;

namespace zunt {

class ChartPlot;
class TextTableModel;

class ChartsPage : public Page {
 public:
  explicit ChartsPage(Session& session, QWidget* parent = nullptr);
  ~ChartsPage() override;
  ChartPlot* Plot() const { return plot_.get(); }
  Measure CurrentMeasure() const;

 protected:
  void Show() override;
  void showEvent(QShowEvent* event) override;

 private:
  void Reload();
  void Redraw();
  void FillTable();
  void FillRanks();
  // The columns of the races whose lines the legend hid.
  void HideColumns();
  void SavePicture();
  QComboBox* measure_;
  QSpinBox* first_;
  QSpinBox* last_;
  QSpinBox* since_;
  QPushButton* savePng_;
  QPushButton* saveCsv_;
  QStackedWidget* area_;
  QLabel* message_;
  QTableView* table_;
  QTableView* ranks_;
  TextTableModel* tableModel_;
  TextTableModel* ranksModel_;
  QLabel* status_;
  std::unique_ptr<ChartPlot> plot_;
  GameHistory history_;
  QString game_;     // the game whose history is shown
  bool dirty_ = true;  // changed while hidden
  QSet<QString> hidden_;  // races the legend hid, kept over redraws of the game
};

}  // namespace zunt
