#include "ui/pages/team_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>

#include "commands/correspondence/message_commands.h"
#include "database/fields.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "ui/bound_fields.h"
#include "ui/menu_items.h"
#include "ui/command_signals.h"
#include "ui/navigator_bar.h"
#include "ui/pages/message_menu.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

// The nick field: each change goes to the settings at once; leaving it
// trims it, or fills an empty one with the race.
class NickField : public QLineEdit {
 public:
  explicit NickField(Session& s) : s_(s) {
    setObjectName(QStringLiteral("nickField"));
    setToolTip(QStringLiteral("Это твой Nick для переписки в команде"));
    OnSignal(s_, this, this, &QLineEdit::textEdited, NickTyped);
  }

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    QString shown;
    if (RunCommand(s_, [this, &shown] { shown = NickLeft(s_, text()); })) setText(shown);
  }

 private:
  Session& s_;
};

TeamPage::TeamPage(Session& session, QWidget* parent) : Page(session, Change::Team, parent) {
  using namespace fields;
  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("teamNotebook"));

  auto* messages =
      new TableGrid(s_, s_.tables.team, {{kNum}, {kRaceFrom}, {kNumTurn}, {kDate99}, {kTopic, true}, {kItsIn}});
  messages->setObjectName(QStringLiteral("teamGrid"));
  messages->onInsert = Call([](Session& s) { s.tables.team.Insert(); });
  PaintIncomingNumbers(messages, s_, Channel::Team);
  AttachMessageMenu(messages, s_, Channel::Team, QStringLiteral("teamMenu"));
  nick_ = new NickField(s_);
  auto* members = new TableGrid(s_, s_.tables.roster, {{kNick}});
  members->setObjectName(QStringLiteral("teamMembers"));
  members->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* top = new QSplitter(Qt::Horizontal);
  top->addWidget(Box(QStringLiteral("Переписка : "), messages));
  // The nick field and the messages' navigator ride in the notebook's tab
  // row, above the grid: the page must fit the height the games list leaves.
  auto* nickLabel = new QLabel(QStringLiteral("Ваш Nick : "));
  nickLabel->setObjectName(QStringLiteral("nickLabel"));
  nickLabel->setBuddy(nick_);
  QWidget* corner =
      Row({nickLabel, nick_, new NavigatorBar(s_, s_.tables.team, messages, QStringLiteral("teamNavigator"))});
  tabs->setCornerWidget(corner, Qt::TopRightCorner);
  top->addWidget(Box(QStringLiteral("Список команды : "), members));
  auto* mail = new QSplitter(Qt::Vertical);
  mail->addWidget(top);
  auto* text = new BoundMemo(s_, s_.tables.team, kMail, QStringLiteral("teamText"));
  ShareListShortcut(messages, QStringLiteral("teamSend"), text);
  mail->addWidget(text);
  SplitEvenly(mail);
  tabs->addTab(mail, QStringLiteral("Почта"));

  // The roster is the player's own, typed in cell by cell.
  auto* roster = new TableGrid(s_, s_.tables.roster, {{kNick, true}, {kCode, true}, {kEmail, true}});
  roster->setObjectName(QStringLiteral("rosterGrid"));
  roster->onInsert = Call([](Session& s) { s.tables.roster.Insert(); });
  auto* list = new QSplitter(Qt::Vertical);
  list->addWidget(Column({roster, new NavigatorBar(s_, s_.tables.roster, roster, QStringLiteral("rosterNavigator"))}));
  list->addWidget(new BoundMemo(s_, s_.tables.roster, kInfo, QStringLiteral("rosterInfo")));
  tabs->addTab(list, QStringLiteral("Список"));
  // The addresses follow the roster as edited on "Список".
  connect(tabs, &QTabWidget::currentChanged, this, [this, corner](int page) {
    corner->setVisible(page == 0);
    if (page == 0) Run([this] { RebuildTeamEmailList(s_); });
  });
  SetContent(tabs);
  Show();
}

void TeamPage::Show() {
  if (nick_->hasFocus() || nick_->text() == s_.nick) return;
  nick_->setText(s_.nick);
}

}  // namespace zunt
