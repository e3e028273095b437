/*
 * Shows the letters in a grid above a memo with the current letter's text, and runs the letter
 * commands from a pop-up menu, a filter box and a sort list. The grid, its navigator and the memo
 * are all given the same mails table, so no code here passes letters between them. Show() deals
 * only with the mail view: the filter, the sort item and whether the owner column is visible.
 */
#include "ui/pages/race_mail_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>

#include <QColor>
#include <QMenu>

#include "app/settings_access.h"
#include "commands/correspondence/letter_commands.h"
#include "database/fields.h"
#include "commands/games/races.h"
#include "ui/bound_fields.h"
#include "ui/dialogs/cipher_dialog.h"
#include "ui/menu_items.h"
#include "ui/navigator_bar.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

RaceMailPage::RaceMailPage(Session& session, QWidget* parent) : Page(session, Change::Letters, parent) {
  using namespace fields;
  grid_ = new TableGrid(s_, s_.tables.mails,
                        {{kNum}, {kRaceOwn}, {kRaceFrom}, {kRaceTo}, {kNumTurn}, {kDate99}, {kTopic, true}, {kItsIn}});
  grid_->setObjectName(QStringLiteral("mailGrid"));
  Table& mails = s_.tables.mails;
  // The number of an incoming letter on yellow, in every order.
  grid_->tableModel()->paint = [&mails](int row, int column) -> GridPaint {
    // Column 0 is kNum, the first of the grid's columns above. The direction is read from the
    // row's kItsIn: 1 gives a yellow cell, while 0 or an empty value counts as 0 and keeps the
    // default colours.
    GridPaint g;
    if (column == 0 && mails.ValueAt(row, kItsIn).toInt() >= 1) g.background = QColor(Qt::yellow);
    return g;
  };
  // Through Call() the insert runs as a command, with pending edits posted before the new record
  // is begun.
  grid_->onInsert = Call([](Session& s) { s.tables.mails.Insert(); });
  QMenu* menu = AttachMenu(grid_, QStringLiteral("mailMenu"));
  // The commands on the current letter do nothing (or refuse) without one.
  const EnabledWhen letter = WhileNotEmpty(&Tables::mails);
  AddMenuItems(menu, s_,
               {{QStringLiteral("recordIncomingLetter"), QStringLiteral("Входящее письмо (взять из Clipboard)"),
                 [](Session& s) { RecordIncomingLetter(s); }},
                {QStringLiteral("replyToLetter"), QStringLiteral("Исходящее (наш ответ)"), ReplyToLetter, {}, letter},
                {QStringLiteral("newLetter"), QStringLiteral("Письмо новое - пустое"), NewLetter},
                Separator(),
                {QStringLiteral("sendLetter"), QStringLiteral("Отправить письмо (положить в Clipboard и вызвать почтовую программу)"),
                 SendLetter, {QKeySequence(Qt::CTRL | Qt::Key_Return), ShortcutScope::OnItsList}, letter},
                {QStringLiteral("openLetterInEditor"), QStringLiteral("Открыть в NotePad"), OpenLetterInEditor, {}, letter},
                Separator(),
                {QStringLiteral("saveAndSendLetter"),
                 QStringLiteral("Сохранить в текст.файл  в Экспорт (положить в ClipBoard и вызвать почтовую программу)"),
                 SaveAndSendLetter, {}, letter},
                {QStringLiteral("saveLetterToExport"), QStringLiteral("Сохранить в текстовый файл (в Экспорт)"),
                 [](Session& s) { SaveLetterToExport(s); }, {}, letter},
                Separator(),
                {QStringLiteral("transliterateLetter"), QStringLiteral("Перекодировать в \"Птичий\""),
                 [](Session& s) { TransliterateMessage(s.tables.mails, fields::kMail); }, {}, letter},
                {QStringLiteral("cipher"), QStringLiteral("Шифровальщик"),
                 [this](Session& s) { MadeOnUse(cipher_, this).Open(ReadCipherKey(s.workspace.ProgramSettingsFile())); }}});
  filter_ = new QCheckBox(QStringLiteral("Фильтр по расе"));
  filter_->setObjectName(QStringLiteral("mailRaceFilter"));
  // clicked comes from the user and not from setChecked(), so showing the state does not run the
  // command. The same holds for activated and setCurrentText() below.
  On(filter_, &QCheckBox::clicked, SetMailRaceFilter);
  sort_ = new QComboBox;
  sort_->setToolTip(QStringLiteral("Сортировка списка"));
  sort_->setObjectName(QStringLiteral("mailSort"));
  sort_->addItems(MailSortItems());
  // The command is given the item's text, not its position; value() returns an empty string for an
  // index outside the list.
  On(sort_, &QComboBox::activated, [](Session& s, int i) { SelectMailSort(s, MailSortItems().value(i)); });
  split_ = new QSplitter(Qt::Vertical);
  split_->addWidget(Column({Row({filter_, sort_}, true), grid_,
                            new NavigatorBar(s_, s_.tables.mails, grid_, QStringLiteral("mailNavigator"))}));
  auto* text = new BoundMemo(s_, s_.tables.mails, kMail, QStringLiteral("letterText"));
  ShareListShortcut(grid_, QStringLiteral("sendLetter"), text);
  split_->addWidget(text);
  SetContent(split_);
  Show();
}

void RaceMailPage::Show() {
  if (shown_ == s_.views.mail) return;
  shown_ = s_.views.mail;
  // Both stay blocked until the function returns, so setting them from the views emits nothing.
  QSignalBlocker a(filter_), b(sort_);
  filter_->setChecked(s_.views.mail.raceFilter);
  // The box is not editable, so a text that is not among its items leaves the choice as it was.
  sort_->setCurrentText(s_.views.mail.sortItem);
  // The model is told first, and the grid then applies the visibility; in the other order the grid
  // would apply the earlier setting.
  grid_->tableModel()->SetColumnVisible(fields::kRaceOwn, s_.views.mail.ownerColumnVisible);
  grid_->ApplyColumnVisibility();
}

}  // namespace zunt
