#pragma once
// The game page "ДопИнфа": the notes files of the game or the general ones,
// and the general reminders list, with the pop-up menu both lists share.
#include <QList>
#include <optional>

#include "commands/session/session.h"
#include "ui/pages/page.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;

namespace zunt {

class ReminderDialog;

class NotesPage : public Page {
 public:
  explicit NotesPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString SelectedFile() const;
  void EditSelectedReminder();
  // Entering a list enables its items and disables the other list's;
  // leaving it disables its own.
  void EnableItems(const QList<QAction*>& items, bool on);

  QCheckBox* general_;
  QLabel* folder_;
  QListWidget* notes_;
  QListWidget* reminders_;
  QMenu* menu_;
  QList<QAction*> fileItems_, lineItems_;
  ReminderDialog* dialog_ = nullptr;  // made when first opened
  std::optional<NotesView> shownNotes_;
  std::optional<ReminderView> shownReminders_;
};

}  // namespace zunt
