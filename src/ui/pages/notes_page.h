#pragma once
// The game page "ДопИнфа": the notes files of the game or the general ones,
// and the general reminders list.
#include <optional>

#include "database/session.h"
#include "ui/pages/page.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace zunt {

class NotesPage : public Page {
 public:
  explicit NotesPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override;

 private:
  QCheckBox* general_;
  QLabel* folder_;
  QListWidget* notes_;
  QListWidget* reminders_;
  std::optional<NotesView> shown_;
};

}  // namespace zunt
