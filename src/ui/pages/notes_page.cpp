/*
 * Shows the notes files and the reminders in two lists that share one pop-up menu. Commands change
 * the session, and Show copies s_.views back into the lists, each half only when its view differs
 * from the copy last shown. The event filter follows the focus to decide which of the menu's items
 * are enabled. Show blocks signals while it fills the check box and the reminders, since their
 * handlers would otherwise run commands for changes the user did not make.
 */
#include "ui/pages/notes_page.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>

#include "commands/notes/notes_commands.h"
#include "commands/session/refresh.h"
#include "commands/schedule/reminder_commands.h"
#include "ui/dialogs/reminder_dialog.h"
#include "ui/menu_items.h"
#include "ui/widget_helpers.h"

namespace zunt {

NotesPage::NotesPage(Session& session, QWidget* parent) : Page(session, Change::Notes | Change::Reminders, parent) {
  general_ = new QCheckBox(QStringLiteral("Общая информация"));
  general_->setObjectName(QStringLiteral("generalNotes"));
  On(general_, &QCheckBox::clicked, ShowGeneralNotes);
  folder_ = new QLabel;
  folder_->setObjectName(QStringLiteral("notesFolder"));
  folder_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notes_ = new QListWidget;
  notes_->setObjectName(QStringLiteral("notesList"));
  reminders_ = new QListWidget;
  reminders_->setObjectName(QStringLiteral("remindersList"));
  reminders_->setToolTip(QStringLiteral("Двойной щелчок - редактировать"));

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("notesMenu"));
  // The command receives the question as a callback, so the dialog stays in this page. The menu
  // item and the double click share it, and with it the same dialog_.
  const auto ask = [this](const ReminderFields& fields, const QStringList& history) {
    return MadeOnUse(dialog_, this).Ask(fields, history);
  };
  const QList<QAction*> items = AddMenuItems(
      menu_, s_,
      {{QStringLiteral("newNotesFile"), QStringLiteral("Создать НОВЫЙ текстовый файл"), CreateNotesFile},
       {QStringLiteral("openNotesFile"), QStringLiteral("Открыть файл"),
        [this](Session& s) { OpenNotesFile(s, SelectedFile()); }},
       {QStringLiteral("rereadNotes"), QStringLiteral("Обновить список на экране"), RereadNotes},
       {QStringLiteral("renameNotesFile"), QStringLiteral("Переименовать этот файл"),
        [this](Session& s) { RenameNotesFile(s, SelectedFile()); }},
       {QStringLiteral("deleteNotesFile"), QStringLiteral("Удалить это т файл"),
        [this](Session& s) { DeleteNotesFile(s, SelectedFile()); }},
       Separator(),
       {QStringLiteral("newReminderLine"), QStringLiteral("Новая строка"), NewReminderLine},
       {QStringLiteral("editReminderLine"), QStringLiteral("Редактировать"),
        [ask](Session& s) { EditReminderLine(s, ask); }},
       {QStringLiteral("deleteReminderLine"), QStringLiteral("Удалить строку"), DeleteReminderLine}});
  fileItems_ = {items[0], items[1], items[2], items[4]};
  // The returned list counts the separator, which takes index 5, so the three reminder commands
  // are 6 to 8. Adding or moving a menu entry shifts these indices.
  lineItems_ = {items[6], items[7], items[8]};
  for (QListWidget* list : {notes_, reminders_}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lists are scroll areas, for which Qt gives the point in the viewport's coordinates, so
    // it is mapped from the viewport and not from the list.
    connect(list, &QWidget::customContextMenuRequested, menu_,
            [this, list](const QPoint& p) { menu_->popup(list->viewport()->mapToGlobal(p)); });
    list->installEventFilter(this);
  }

  On(notes_, &QListWidget::itemDoubleClicked, [this](Session& s) { OpenNotesFile(s, SelectedFile()); });
  On(reminders_, &QListWidget::currentRowChanged, SelectReminder, false);
  // Nothing runs before these commands, so the item is still the list's.
  On(reminders_, &QListWidget::itemChanged, [this](Session& s, QListWidgetItem* item) {
    TickReminder(s, reminders_->row(item), item->checkState() == Qt::Checked);
  }, false);
  // The clicked row as a number: the list's items may be made anew while the command runs.
  On(reminders_, &QListWidget::doubleClicked, [ask](Session& s, const QModelIndex& at) {
    SelectReminder(s, at.row());
    EditReminderLine(s, ask);
  });

  auto* split = new QSplitter(Qt::Horizontal);
  auto* row = Row({general_, folder_});
  split->addWidget(Column({row, notes_}));
  split->addWidget(Box(QStringLiteral("Напоминальщик (общий) :  "), reminders_));
  SetContent(split);
  Show();
}

// Focus entering a list enables its own items and disables the other list's; focus leaving it
// disables its own. A right click in the notes list takes the focus to the menu with
// PopupFocusReason, which is ignored, or the items would be disabled just as the menu opens. The
// event is always passed on to Page, so the lists still handle it.
bool NotesPage::eventFilter(QObject* watched, QEvent* event) {
  const bool notes = watched == notes_;
  if (event->type() == QEvent::FocusIn) {
    EnableItems(notes ? fileItems_ : lineItems_, true);
    EnableItems(notes ? lineItems_ : fileItems_, false);
  } else if (event->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // The list's own pop-up menu taking the focus is not leaving the list.
    EnableItems(notes ? fileItems_ : lineItems_, false);
  }
  return Page::eventFilter(watched, event);
}

void NotesPage::EnableItems(const QList<QAction*>& items, bool on) {
  for (QAction* item : items) item->setEnabled(on);
}

// An item can be current without being selected, and then counts as no choice: the file commands
// get an empty name, as they do when nothing is current.
QString NotesPage::SelectedFile() const {
  const QListWidgetItem* item = notes_->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

void NotesPage::Show() {
  if (shownNotes_ != s_.views.notes) {
    shownNotes_ = s_.views.notes;
    QSignalBlocker block(general_);
    general_->setChecked(s_.views.notes.general);
    folder_->setText(s_.views.notes.folder);
    // The name is taken before clear removes the items, because the row may belong to another file
    // after the refill. If the file is no longer listed, nothing is selected again.
    const QString selected = SelectedFile();
    notes_->clear();
    notes_->addItems(s_.views.notes.files);
    const QList<QListWidgetItem*> again = notes_->findItems(selected, Qt::MatchExactly);
    if (!selected.isEmpty() && !again.isEmpty()) notes_->setCurrentItem(again.first());
  }
  if (shownReminders_ != s_.views.reminders) {
    shownReminders_ = s_.views.reminders;
    // setText and setCheckState emit itemChanged, and setCurrentRow emits currentRowChanged.
    // Unblocked, they would call TickReminder and SelectReminder from within the refresh.
    QSignalBlocker block(reminders_);
    const QList<Reminder>& items = s_.views.reminders.items;
    // Rebuilt only when lines came or went; ticks and texts change in place.
    if (reminders_->count() != items.size()) {
      reminders_->clear();
      for (qsizetype i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(reminders_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      }
    }
    // The list now has as many lines as the view, so index i is the same reminder in both and
    // item(i) is not null. With three lines before and after, only texts and ticks are written.
    for (qsizetype i = 0; i < items.size(); ++i) {
      QListWidgetItem* item = reminders_->item(int(i));
      item->setText(items[i].text);
      item->setCheckState(items[i].ticked ? Qt::Checked : Qt::Unchecked);
    }
    // The selection comes from the session and is set last, when the line it points to is sure to
    // have been made.
    reminders_->setCurrentRow(s_.views.reminders.selected);
  }
}

}  // namespace zunt
