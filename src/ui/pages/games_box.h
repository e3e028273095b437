#pragma once
// The games list "Игры : " with its pop-up menu.
#include "ui/pages/page.h"

namespace zunt {

class TableGrid;

class GamesBox : public Page {
 public:
  explicit GamesBox(Session& session, QWidget* parent = nullptr);
  TableGrid* Grid() const { return grid_; }

 protected:
  void Show() override {}

 private:
  TableGrid* grid_;
};

}  // namespace zunt
