#pragma once
// The window's side of the search: the search dialog, made on first use,
// the jump to a hit (its game, race, page and row) and the way back, one
// place a jump.
#include <QList>
#include <QObject>

#include "commands/search/search_jump.h"

class QTabWidget;
class QWidget;

namespace zunt {

class SearchDialog;
class Session;

class SearchNavigator : public QObject {
 public:
  // The notebooks whose pages a jump turns: the main one, the game's and the race's.
  SearchNavigator(Session& session, QWidget* window, QTabWidget* main, QTabWidget* game, QTabWidget* race);
  // "Поиск...": the dialog, made now if it is the first time.
  void OpenSearch();
  SearchDialog* Dialog() const { return dialog_; }
  // Selects the hit's record and shows its page; the place before is kept.
  void GoTo(const SearchHit& hit);
  // Back to the place before the last jump; false when there is none.
  bool Back();
  bool CanGoBack() const { return !places_.isEmpty(); }

 private:
  struct Kept {
    SearchPlace place;
    int main, game, race;
  };
  void ShowPage(const SearchJump& jump);

  Session& s_;
  QWidget* window_;
  QTabWidget* main_;
  QTabWidget* game_;
  QTabWidget* race_;
  SearchDialog* dialog_ = nullptr;
  QList<Kept> places_;
};

}  // namespace zunt
