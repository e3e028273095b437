#pragma once
// The refresh chains that follow the selected game and race.
#include <QString>

namespace zunt {

class Session;

void GamesAfterScroll(Session& session);
void RefreshGame(Session& session);
void RefreshRace(Session& session);
void RacesAfterScroll(Session& session);

// Chooses the notes folder by the box "Общая информация" and the game.
void ChooseNotesFolder(Session& session);

// Moves the races cursor to the race of that name (exactly); points the
// report-open dialog at its folder when found, else at "!!Import". True when
// found.
bool GoToRace(Session& session, const QString& race);
bool GoToYourRace(Session& session);

// The team's addresses from the roster of the selected game, each member's
// trimmed address followed by ";"; the roster is left on its first member.
void RebuildTeamEmailList(Session& session);

}  // namespace zunt
