#pragma once
// The game page "Информация": the player's notes and the game master's.
#include "ui/pages/page.h"

class QSplitter;

namespace zunt {

class GameInfoPage : public Page {
 public:
  explicit GameInfoPage(Session& session, QWidget* parent = nullptr);
  QSplitter* Splitter() const { return split_; }

 protected:
  void Show() override {}

 private:
  QSplitter* split_;
};

}  // namespace zunt
