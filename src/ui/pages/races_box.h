#pragma once
// The races list "Расы : " with its search field, the player's own race
// under "Ваша Раса для переписки : " and the list's pop-up menu.
#include <optional>

#include "commands/session/session.h"
#include "ui/pages/page.h"

class QLabel;
class QLineEdit;

namespace zunt {

class TableGrid;

class RacesBox : public Page {
 public:
  explicit RacesBox(Session& session, QWidget* parent = nullptr);
  TableGrid* Grid() const { return grid_; }

 protected:
  void Show() override;

 private:
  TableGrid* grid_;
  QLineEdit* search_;
  QWidget* searchPanel_;
  QLabel* yourRace_;
  std::optional<RaceSearch> shownSearch_;
  std::optional<QString> shownYourRace_;
};

}  // namespace zunt
