#include "ui/pages/team_page.h"

#include <QSplitter>
#include <QTabWidget>

#include "database/fields.h"
#include "database/session.h"
#include "ui/bound_fields.h"
#include "ui/table_grid.h"

namespace zunt {

TeamPage::TeamPage(Session& session, QWidget* parent) : Page(session, parent) {
  using namespace fields;
  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("teamNotebook"));
  auto* messages = new TableGrid(s_, s_.tables.team, {{kNum}, {kRaceFrom}, {kNumTurn}, {kDate99}, {kTopic}, {kItsIn}});
  messages->setObjectName(QStringLiteral("teamGrid"));
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(messages);
  split->addWidget(new BoundMemo(s_.tables.team, kMail));
  tabs->addTab(split, QStringLiteral("Почта"));
  auto* roster = new TableGrid(s_, s_.tables.roster, {{kNick}, {kCode}, {kEmail}});
  roster->setObjectName(QStringLiteral("rosterGrid"));
  tabs->addTab(roster, QStringLiteral("Список"));
  SetContent(tabs);
}

}  // namespace zunt
