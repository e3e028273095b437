/*
 * Puts together the two notebooks and decides what a click on a tab or a change of page does. The
 * game notebook makes its first two pages at once and wraps the others in PageOnFirstShow, which
 * runs the stored maker when the tab is first shown. It asks AllowGamePage about each page change
 * the player makes and goes back when refused. The race notebook makes its four pages at once and
 * has no such check.
 */
#include "ui/notebooks.h"

#include <QTabBar>

#include "commands/correspondence/template_commands.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/orders/join_commands.h"
#include "commands/session/session.h"
#include "ui/bound_fields.h"
#include "ui/command_signals.h"
#include "ui/pages/charts_page.h"
#include "ui/page_on_first_show.h"
#include "ui/pages/game_info_page.h"
#include "ui/pages/game_settings_page.h"
#include "ui/pages/join_page.h"
#include "ui/pages/notes_page.h"
#include "ui/pages/race_game_page.h"
#include "ui/pages/race_mail_page.h"
#include "ui/pages/race_memo_page.h"
#include "ui/pages/service_page.h"
#include "ui/pages/team_page.h"
#include "ui/pages/treaty_page.h"
#include "ui/pages/wall_page.h"

namespace zunt {

GameNotebook::GameNotebook(Session& session, QWidget* parent) : Notebook(parent), s_(session) {
  setObjectName(QStringLiteral("gameNotebook"));
  info_ = new GameInfoPage(s_);
  treaties_ = new TreatyPage(s_);
  addTab(info_, QStringLiteral("Информация"));
  addTab(treaties_, QStringLiteral("Договора"));
  // The other pages are made when first opened.
  const auto later = [this](auto make) { return new PageOnFirstShow([this, make] { return make(s_); }); };
  addTab(later([](Session& s) { return new JoinPage(s); }), QStringLiteral("JoinReports"));
  addTab(later([](Session& s) { return new WallPage(s); }), QStringLiteral("Wall"));
  addTab(later([](Session& s) { return new NotesPage(s); }), QStringLiteral("ДопИнфа"));
  addTab(later([](Session& s) { return new TeamPage(s); }), QStringLiteral("Team"));
  addTab(later([](Session& s) { return new GameSettingsPage(s); }), QStringLiteral("Настройка"));
  addTab(later([](Session& s) { return new ServicePage(s); }), QStringLiteral("Служебная"));
  // Qt Charts under it is loaded then too, never at start.
  charts_ = later([](Session& s) { return new ChartsPage(s); });
  // Placed by the constant, not by the order of the calls. AllowGamePage is given the tab's index,
  // so adding or moving a tab changes the numbers it sees.
  insertTab(kChartsPage, charts_, QStringLiteral("Графики"));
  // Set before currentChanged is connected, so building the notebook does not ask AllowGamePage.
  setCurrentIndex(page_);
  OnSignal(s_, this, tabBar(), &QTabBar::tabBarClicked, ReadJoinList);
  // The signal comes after the switch, so a refusal means going back. If page 1 is open and 7 is
  // refused, page_ is still 1 and that tab is selected again. A check that sets no answer counts
  // as allowed.
  connect(this, &QTabWidget::currentChanged, this, [this](int page) {
    bool allowed = true;
    RunCommand(s_, [&] { allowed = AllowGamePage(s_, page); }, false);
    if (allowed) {
      page_ = page;
      return;
    }
    // Blocks only the notebook's own signals: the tab bar still switches the page back, but this
    // handler is not entered again.
    QSignalBlocker block(this);
    setCurrentIndex(page_);
  });
}

// Null until the tab was first shown; the cast holds because the maker of charts_ builds a
// ChartsPage.
ChartsPage* GameNotebook::Charts() const { return static_cast<ChartsPage*>(charts_->Made()); }

RaceNotebook::RaceNotebook(Session& session, QWidget* parent) : Notebook(parent) {
  setObjectName(QStringLiteral("raceNotebook"));
  game_ = new RaceGamePage(session);
  mail_ = new RaceMailPage(session);
  addTab(game_, QStringLiteral("Игра"));
  addTab(mail_, QStringLiteral("Почта"));
  addTab(new RaceMemoPage(session, fields::kInfo, RaceInfoCaption), QStringLiteral("Информация"));
  auto* letter = new RaceMemoPage(session, fields::kLetter, RaceLetterCaption);
  BoundMemo* memo = letter->Memo();
  memo->setToolTip(QStringLiteral("Двойной щелчок по ПУСТОМУ шаблону - текст по умолчанию !"));
  memo->onDoubleClick = CommandCall(session, DefaultTemplateOnRaceMemo);
  memo->SaveWith(SaveRaceTemplateMemo);
  addTab(letter, QStringLiteral("ШаблонПисьма"));
  // A click on a tab stores the pending edits.
  OnSignal(session, this, tabBar(), &QTabBar::tabBarClicked, [](Session&) {});
}

}  // namespace zunt
