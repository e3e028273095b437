#pragma once
// The race page "Игра": turns "Ходы : ", the orders of the selected turn
// and the order text "Приказ : ", and the reports "Отчет. Ход N :  ".
#include <optional>

#include "commands/session/session.h"
#include "ui/pages/page.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QSplitter;

namespace zunt {

class RaceGamePage : public Page {
 public:
  explicit RaceGamePage(Session& session, QWidget* parent = nullptr);
  // The splitters behind "ListRepsWidth", "OrdHeight" and "ListTurnsWidth".
  QSplitter* ReportsSplitter() const { return page_; }
  QSplitter* OrderSplitter() const { return orderSplit_; }
  QSplitter* TurnsSplitter() const { return lists_; }

 protected:
  void Show() override;

 private:
  // The list loads the row that becomes its current one; the page's view
  // field says which row the command settled on.
  void LoadOnCurrentRow(QListWidget* list, void (*select)(Session&, int), int RaceViews::*selected);
  QSplitter* page_;
  QSplitter* orderSplit_;
  QSplitter* lists_;
  QListWidget* turns_;
  QListWidget* orders_;
  QPlainTextEdit* orderText_;
  QListWidget* reports_;
  QGroupBox* reportsBox_;
  bool showing_ = false;
  std::optional<RaceViews> shown_;
};

}  // namespace zunt
