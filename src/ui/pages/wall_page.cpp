/*
 * Builds a page with the grid of wall messages and its navigator bar above a memo for the text of
 * the current message. All the wiring is done once in the constructor and no widget is kept in a
 * member, since the page's Show has nothing to refresh.
 */
#include "ui/pages/wall_page.h"

#include <QSplitter>

#include "database/fields.h"
#include "commands/session/session.h"
#include "ui/bound_fields.h"
#include "ui/menu_items.h"
#include "ui/navigator_bar.h"
#include "ui/pages/message_menu.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

WallPage::WallPage(Session& session, QWidget* parent) : Page(session, {}, parent) {
  using namespace fields;
  auto* grid = new TableGrid(s_, s_.tables.wall, {{kNum}, {kRaceFrom}, {kNumTurn}, {kDate99}, {kTopic, true}, {kItsIn}});
  grid->setObjectName(QStringLiteral("wallGrid"));
  grid->onInsert = Call([](Session& s) { s.tables.wall.Insert(); });
  PaintIncomingNumbers(grid, s_, Channel::Wall);
  AttachMessageMenu(grid, s_, Channel::Wall, QStringLiteral("wallMenu"));
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(Box(QStringLiteral("Стенка : "),
                       Column({grid, new NavigatorBar(s_, s_.tables.wall, grid, QStringLiteral("wallNavigator"))})));
  auto* text = new BoundMemo(s_, s_.tables.wall, kWall, QStringLiteral("wallText"));
  // The memo has to exist before this call, which takes both it and the grid.
  ShareListShortcut(grid, QStringLiteral("wallSend"), text);
  split->addWidget(text);
  // Comes after both panes have been added, so that there are two to share the height.
  SplitEvenly(split);
  SetContent(split);
}

}  // namespace zunt
