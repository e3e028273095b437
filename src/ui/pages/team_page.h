#pragma once
// The game page "Team": the team's messages ("Почта") and roster ("Список").
#include "ui/pages/page.h"

namespace zunt {

class TeamPage : public Page {
 public:
  explicit TeamPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override {}
};

}  // namespace zunt
