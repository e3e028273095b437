#pragma once
// Where the player was when the window closed: the game, the race, the
// pages of the game and race notebooks and the selected row of each grid,
// in the section "LASTVIEW" of Zunt.ini. The next start returns there; what
// is gone meanwhile leaves what the start chose.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace zunt {

class Session;

inline const QString kLastViewSection = QStringLiteral("LASTVIEW");

struct LastView {
  QString game, race;
  std::optional<int> gamePage, racePage;  // counted from 0
  // A grid's key ("Mail") and the key of its selected record (the letter's
  // number), empty when the grid shows none.
  QList<QPair<QString, QString>> rows;
  bool operator==(const LastView&) const = default;
};

// The pages the game and race notebooks show, counted from 0; at start
// "Договора" and "Игра".
struct NotebookPages {
  int game = 1;
  int race = 0;
};

// What the session shows now, with the notebooks' pages.
LastView CurrentView(const Session& session, NotebookPages pages);
// Keys missing or not numbers read as nothing; the page "Служебная", which
// never opens, too.
LastView ReadLastView(const QString& iniFile);
// Every key of the section, each written as the settings routines write
// (inside the caller's IniBatch, once).
void WriteLastView(const QString& iniFile, const LastView& view);
// The game, race and grid rows chosen as clicks on them would.
void ReturnToLastView(Session& session, const LastView& view);

}  // namespace zunt
