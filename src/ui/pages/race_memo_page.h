#pragma once
// The race pages "Информация" and "ШаблонПисьма": a memo of the race in a
// box whose caption names the race.
#include <functional>

#include "ui/pages/page.h"

class QGroupBox;

namespace zunt {

class BoundMemo;

class RaceMemoPage : public Page {
 public:
  // caption: the box's caption for the session's state.
  RaceMemoPage(Session& session, const QString& field, std::function<QString(const Session&)> caption,
               QWidget* parent = nullptr);
  BoundMemo* Memo() const { return memo_; }

 protected:
  void Show() override;

 private:
  std::function<QString(const Session&)> caption_;
  QGroupBox* box_;
  BoundMemo* memo_;
};

}  // namespace zunt
