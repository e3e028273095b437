#pragma once
// The game page "Team": the team's messages ("Почта") and roster ("Список").
#include "ui/pages/page.h"

class QLineEdit;

namespace zunt {

class TeamPage : public Page {
 public:
  explicit TeamPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override;

 private:
  QLineEdit* nick_ = nullptr;
};

}  // namespace zunt
