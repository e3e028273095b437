#pragma once
// The game notebook and the race notebook with their pages and page rules.
#include "ui/notebook.h"

namespace zunt {

class ChartsPage;
class GameInfoPage;
class PageOnFirstShow;
class RaceGamePage;
class RaceMailPage;
class Session;
class TreatyPage;

// "Информация", "Договора", "JoinReports", "Wall", "ДопИнфа", "Team",
// "Настройка", "Служебная" (never opened), "Графики"; all but the first two
// built when first opened.
class GameNotebook : public Notebook {
 public:
  GameNotebook(Session& session, QWidget* parent = nullptr);
  GameInfoPage* Info() const { return info_; }
  TreatyPage* Treaties() const { return treaties_; }
  // "Графики", once it was opened.
  ChartsPage* Charts() const;

 private:
  Session& s_;
  GameInfoPage* info_;
  TreatyPage* treaties_;
  PageOnFirstShow* charts_;
  int page_ = 1;
};

// "Игра", "Почта", "Информация", "ШаблонПисьма".
class RaceNotebook : public Notebook {
 public:
  RaceNotebook(Session& session, QWidget* parent = nullptr);
  RaceGamePage* Game() const { return game_; }
  RaceMailPage* Mail() const { return mail_; }

 private:
  RaceGamePage* game_;
  RaceMailPage* mail_;
};

}  // namespace zunt
