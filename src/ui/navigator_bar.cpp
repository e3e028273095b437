/*
 * Builds a tool bar of record buttons for one table from a list of rows and sends each click
 * through RunCommand. The flag in a row tells RunCommand whether pending edits are stored first.
 * The bar holds references to the session and the table and a plain pointer to the grid, so they
 * must stay alive as long as a button can be clicked.
 */
#include "ui/navigator_bar.h"

#include <QAction>
#include <QIcon>
#include <functional>

#include "commands/session/record_commands.h"
#include "commands/session/session.h"
#include "ui/program_icon.h"
#include "ui/table_grid.h"

namespace zunt {

NavigatorBar::NavigatorBar(Session& s, Table& t, TableGrid* grid, const QString& name, QWidget* parent)
    : QToolBar(parent) {
  setObjectName(name);
  // Compact: it shares the height of the panes it sits in.
  setIconSize(QSize(14, 14));
  setContentsMargins(0, 0, 0, 0);
  setStyleSheet(QStringLiteral("QToolBar { padding: 0px; spacing: 0px; } QToolButton { padding: 0px; }"));
  struct Button {
    const char* id;
    const char* icon;
    QString hint;
    std::function<void()> command;
    bool postFirst;
  };
  // Post and Cancel pass false: storing the edits first would leave Cancel nothing to undo.
  // Refresh sets the table's current filter again to have the records re-read.
  const Button buttons[] = {
      {"First", "go-first", QStringLiteral("Первая запись"), [&t] { t.First(); }, true},
      {"Prior", "go-previous", QStringLiteral("Предыдущая запись"), [&t] { t.Prior(); }, true},
      {"Next", "go-next", QStringLiteral("Следующая запись"), [&t] { t.Next(); }, true},
      {"Last", "go-last", QStringLiteral("Последняя запись"), [&t] { t.Last(); }, true},
      {"Insert", "list-add", QStringLiteral("Добавить запись"), [&t] { t.Insert(); }, true},
      {"Delete", "list-remove", QStringLiteral("Удалить запись"), [&s, &t] { DeleteRecordAsked(s, t); }, true},
      {"Post", "document-save", QStringLiteral("Сохранить изменения"), [&t] { t.Post(); }, false},
      {"Cancel", "edit-undo", QStringLiteral("Отменить изменения"), [&t] { t.Cancel(); }, false},
      {"Refresh", "view-refresh", QStringLiteral("Перечитать"), [&t] { t.SetFilter(t.CurrentFilter()); }, true},
  };
  for (const Button& b : buttons) {
    QAction* action = addAction(NavigatorIcon(QString::fromLatin1(b.icon)), b.hint);
    action->setObjectName(name + QString::fromLatin1(b.id));
    action->setToolTip(b.hint);
    // Copied, because the array and b are gone once the constructor returns, long before a click.
    const auto command = b.command;
    const bool postFirst = b.postFirst;
    // Tied to the id text: renaming that id would silently stop the grid from opening its editor.
    const bool insert = QLatin1String(b.id) == QLatin1String("Insert");
    connect(action, &QAction::triggered, this, [&s, command, postFirst, insert, grid] {
      // The editor opens only after RunCommand returned true; a null grid skips this step.
      if (RunCommand(s, command, postFirst) && insert && grid) grid->BeginTyping();
    });
  }
}

}  // namespace zunt
