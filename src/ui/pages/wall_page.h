#pragma once
// The game page "Wall": the messages of the game's common wall.
#include "ui/pages/page.h"

namespace zunt {

class WallPage : public Page {
 public:
  explicit WallPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override {}
};

}  // namespace zunt
