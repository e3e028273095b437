#pragma once
// The game page "Настройка": addresses, start date, turn days and time,
// digits of the turn in order names, the options and the letter template.
#include "ui/pages/page.h"

namespace zunt {

class TableGrid;

class GameSettingsPage : public Page {
 public:
  explicit GameSettingsPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override {}

 private:
  TableGrid* options_;
};

}  // namespace zunt
