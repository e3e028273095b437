/*
 * Gives the wall and team message grids one menu and one way of colouring, with the channel as the
 * only difference. The channel picks the captions, the prefix of the item names and the table
 * looked at, and is passed on to each command. Both functions only install callbacks on the grid
 * and keep nothing themselves.
 */
#include "ui/pages/message_menu.h"

#include <QColor>
#include <QMenu>

#include "database/fields.h"
#include "commands/session/session.h"
#include "ui/menu_items.h"
#include "ui/table_grid.h"
#include "ui/table_model.h"
#include "ui/widget_helpers.h"

namespace zunt {

void AttachMessageMenu(TableGrid* grid, Session& s, Channel c, const QString& menuName) {
  const bool wall = c == Channel::Wall;
  const QString prefix = wall ? QStringLiteral("wall") : QStringLiteral("team");
  // The prefix keeps the names of the two menus apart: "Send" becomes "wallSend" or "teamSend". It
  // is captured by reference, so id may be used only inside this function, while the commands
  // below outlive it and capture the channel by value.
  const auto id = [&prefix](const char* name) { return prefix + QString::fromLatin1(name); };
  QMenu* menu = AttachMenu(grid, menuName);
  // The commands on the current message do nothing (or refuse) without one.
  const EnabledWhen message = WhileNotEmpty(wall ? &Tables::wall : &Tables::team);
  // Both channels' menus carry Ctrl+Return, so the shortcut is limited to its own list; with a
  // wider scope the two would claim the same key. Recording an incoming message and starting a new
  // one carry no condition, as they must work on an empty table.
  AddMenuItems(menu, s,
               {{id("RecordIncoming"),
                 wall ? QStringLiteral("Входящая стенка (взять из Clipboard)") : QStringLiteral("Входящее сообщение (взять из Clipboard)"),
                 [c](Session& s) { RecordIncomingMessage(s, c); }},
                {id("NewOwn"), wall ? QStringLiteral("Наша стенка (новая)") : QStringLiteral("Наше сообщение (новое)"),
                 [c](Session& s) { NewOwnMessage(s, c); }},
                Separator(),
                {id("Send"),
                 wall ? QStringLiteral("Отправить стенку (положить в Clipboard и вызвать почтовую программу)")
                      : QStringLiteral("Отправить сообщение (положить в Clipboard и вызвать почтовую программу)"),
                 [c](Session& s) { SendMessage(s, c); }, {QKeySequence(Qt::CTRL | Qt::Key_Return), ShortcutScope::OnItsList},
                 message},
                {id("OpenInEditor"), QStringLiteral("Открыть в NotePad"), [c](Session& s) { OpenMessageInEditor(s, c); }, {},
                 message},
                Separator(),
                {id("SaveAndSend"),
                 QStringLiteral("Сохранить в текст.файл  в Экспорт (положить в ClipBoard и вызвать почтовую программу)"),
                 [c](Session& s) { SaveAndSendMessage(s, c); }, {}, message},
                {id("SaveToExport"), QStringLiteral("Сохранить в текстовый файл (в Экспорт)"),
                 [c](Session& s) { SaveMessageToExport(s, c); }, {}, message},
                Separator(),
                {id("Transliterate"), QStringLiteral("Перекодировать в \"Птичий\""),
                 [c](Session& s) { TransliterateMessage(s, c); }, {}, message}});
}

void PaintIncomingNumbers(TableGrid* grid, Session& s, Channel c) {
  Table& t = c == Channel::Wall ? s.tables.wall : s.tables.team;
  // The callback runs whenever the grid paints, long after this function returns; t refers to the
  // session's table, which must outlive the grid. It expects the message number in column 0. A
  // null kItsIn reads as 0 and leaves the cell plain, while 1 or more colours it.
  grid->tableModel()->paint = [&t](int row, int column) -> GridPaint {
    GridPaint g;
    if (column == 0 && t.ValueAt(row, fields::kItsIn).toInt() >= 1) {
      g.background = QColor(Qt::blue);
      g.text = QColor(Qt::cyan);
    }
    return g;
  };
}

}  // namespace zunt
