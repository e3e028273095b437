#pragma once
// Commands of the races list.
#include <QString>

namespace zunt {

class Session;

// "Это Ваша раса"
void MakeYourRace(Session& session);
// "Изменить пароль расы"
void ChangeRacePassword(Session& session);
// "Обновить цвета переписки" for the selected game, and for every game.
void RefreshLetterMarks(Session& session);
void RefreshLetterMarksOfAllGames(Session& session);
// The search field: typing (while it has the focus) and leaving it.
void SearchRaceTyped(Session& session, const QString& text);
// The search field got the focus: moving the races cursor leaves its text.
void SearchRaceEntered(Session& session);
// The search field lost the focus with that text.
void SearchRaceLeft(Session& session, const QString& text);
// "Очистить список рас"
void ClearRaces(Session& session);
// Double-click on the label of YourRace.
void GoToYourRaceCommand(Session& session);
// The boxes "Фильтр по расе" of the treaty and mail pages.
void SetTreatyRaceFilter(Session& session, bool on);
void SetMailRaceFilter(Session& session, bool on);
// The game's YourRace as selecting the game reads it; empty for a name
// that is no folder name.
QString YourRaceOfGame(const Session& session, const QString& game);

}  // namespace zunt
