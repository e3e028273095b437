/*
 * Turns a search hit into a visible place in the window and remembers the way back. GoTo notes the
 * current place and notebook pages, runs the jump as a command and hands the result to ShowPage,
 * which turns the notebooks. places_ works as a stack: a jump that succeeds pushes one entry, and
 * Back takes the newest off. The dialog is made by the first OpenSearch and reused after that.
 */
#include "ui/search_navigator.h"

#include <QListWidget>
#include <QTabWidget>

#include "commands/session/session.h"
#include "ui/dialogs/search_dialog.h"

namespace zunt {
namespace {

// The tabs of the game notebook and of the race notebook, in their order.
enum GameTab { kGameInfoTab = 0, kTreatiesTab = 1, kWallTab = 3, kNotesTab = 4, kTeamTab = 5, kSettingsTab = 6 };
enum RaceTab { kMailTab = 1, kRaceInfoTab = 2, kRaceTemplateTab = 3 };

struct Tabs {
  int game = -1;  // -1: the notebook stays on its page
  int race = -1;
};

// A page belongs to one notebook, so the other index is -1: Wall gives game 3 and race -1. A value
// outside the cases leaves both notebooks on their pages.
Tabs TabsOf(SearchPage page) {
  switch (page) {
    case SearchPage::GameInfo: return {kGameInfoTab, -1};
    case SearchPage::Treaties: return {kTreatiesTab, -1};
    case SearchPage::Wall: return {kWallTab, -1};
    case SearchPage::Notes: return {kNotesTab, -1};
    case SearchPage::Team: return {kTeamTab, -1};
    case SearchPage::GameSettings: return {kSettingsTab, -1};
    case SearchPage::RaceMail: return {-1, kMailTab};
    case SearchPage::RaceInfo: return {-1, kRaceInfoTab};
    case SearchPage::RaceTemplate: return {-1, kRaceTemplateTab};
  }
  return {};
}

}  // namespace

SearchNavigator::SearchNavigator(Session& session, QWidget* window, QTabWidget* main, QTabWidget* game,
                                 QTabWidget* race)
    : QObject(window), s_(session), window_(window), main_(main), game_(game), race_(race) {}

void SearchNavigator::OpenSearch() {
  if (!dialog_) {
    dialog_ = new SearchDialog(s_, window_);
    connect(dialog_, &SearchDialog::GoTo, this, [this](const SearchHit& hit) { GoTo(hit); });
  }
  dialog_->Open();
}

void SearchNavigator::GoTo(const SearchHit& hit) {
  // Taken before the command runs, because the jump changes the session's place.
  const Kept kept{PlaceNow(s_), main_->currentIndex(), game_->currentIndex(), race_->currentIndex()};
  std::optional<SearchJump> jump;
  // A failed command or a hit without a jump ends here, so no entry is pushed and the dialog stays
  // open.
  if (!RunCommand(s_, [&] { jump = JumpToHit(s_, hit); }) || !jump) return;
  places_ << kept;
  // Out of the way of the record; Ctrl+F shows its hits again.
  if (dialog_) dialog_->hide();
  ShowPage(*jump);
}

void SearchNavigator::ShowPage(const SearchJump& jump) {
  main_->setCurrentIndex(0);
  const Tabs tabs = TabsOf(jump.page);
  if (tabs.game >= 0) game_->setCurrentIndex(tabs.game);
  if (tabs.race >= 0) race_->setCurrentIndex(tabs.race);
  if (!jump.notesFile.isEmpty())
    if (auto* notes = game_->findChild<QListWidget*>(QStringLiteral("notesList"))) {
      // The item's whole text must match; of several matches the first is taken, and with none the
      // current note stays.
      const auto items = notes->findItems(jump.notesFile, Qt::MatchExactly);
      if (!items.isEmpty()) notes->setCurrentItem(items.first());
    }
  window_->activateWindow();
}

bool SearchNavigator::Back() {
  if (places_.isEmpty()) return false;
  const Kept kept = places_.takeLast();
  RunCommand(s_, [&] { ReturnToPlace(s_, kept.place); });
  main_->setCurrentIndex(kept.main);
  game_->setCurrentIndex(kept.game);
  race_->setCurrentIndex(kept.race);
  return true;
}

}  // namespace zunt
