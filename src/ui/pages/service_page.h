#pragma once
// The game page "Служебная": the working area of the race-list commands,
// which the player never opens.
#include "ui/pages/page.h"

namespace zunt {

class ServicePage : public Page {
 public:
  explicit ServicePage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override {}
};

}  // namespace zunt
