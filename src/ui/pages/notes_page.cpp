#include "ui/pages/notes_page.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>

#include "database/refresh.h"
#include "ui/widget_helpers.h"

namespace zunt {

NotesPage::NotesPage(Session& session, QWidget* parent) : Page(session, parent) {
  general_ = new QCheckBox(QStringLiteral("Общая информация"));
  general_->setObjectName(QStringLiteral("generalNotes"));
  connect(general_, &QCheckBox::clicked, this, [this](bool on) {
    Run([this, on] {
      s_.notes.general = on;
      ChooseNotesFolder(s_);
    });
  });
  folder_ = new QLabel;
  folder_->setObjectName(QStringLiteral("notesFolder"));
  notes_ = new QListWidget;
  notes_->setObjectName(QStringLiteral("notesList"));
  reminders_ = new QListWidget;
  reminders_->setObjectName(QStringLiteral("remindersList"));
  reminders_->setToolTip(QStringLiteral("Двойной щелчок - редактировать"));
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(Column({Row({general_, folder_}), notes_}));
  split->addWidget(Box(QStringLiteral("Напоминальщик (общий) :  "), reminders_));
  SetContent(split);
  Show();
}

void NotesPage::Show() {
  if (shown_ == s_.notes) return;
  shown_ = s_.notes;
  QSignalBlocker block(general_);
  general_->setChecked(s_.notes.general);
  folder_->setText(s_.notes.folder);
  notes_->clear();
  if (!s_.notes.folder.isEmpty())
    notes_->addItems(QDir(s_.notes.folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

}  // namespace zunt
