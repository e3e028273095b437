#pragma once
// The game page "Договора": the treaties of the game, or of the race.
#include "commands/session/session.h"
#include "ui/pages/page.h"

class QCheckBox;
class QComboBox;
class QSplitter;

namespace zunt {

class TreatyPage : public Page {
 public:
  explicit TreatyPage(Session& session, QWidget* parent = nullptr);
  QSplitter* Splitter() const { return split_; }

 protected:
  void Show() override;

 private:
  QSplitter* split_;
  QCheckBox* filter_;
  QComboBox* sort_;
  std::optional<TreatyView> shown_;
};

}  // namespace zunt
