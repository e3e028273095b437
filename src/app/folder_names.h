#pragma once
// A game or race name becomes one folder name. A name that could name a
// path instead (empty, "." or "..", or holding a separator, a colon or NUL)
// never does, nor one with control characters (a terminal would obey them
// when it is shown) or one longer than a file name can be.
#include <QString>

namespace zunt {

bool IsValidFolderName(const QString& name);
QString InvalidFolderNameText(const QString& name);
// The name with control characters written as \xNN, fit to be shown.
QString ShownName(const QString& name);
// The same for a message: its line breaks and tabs stay.
QString ShownText(const QString& text);
// The trimmed name; throws MyInvalid with InvalidFolderNameText otherwise.
QString CheckedFolderName(const QString& name);

// A game's folder lies in the program folder beside the workspace's own
// entries, a race's in its game's folder beside the game's settings file and
// archive folders: a name one of those uses, compared without regard to
// letter case as the paths are found, is refused for a game or a race, or
// the game would take the settings, the store or a fixed folder over.
bool IsReservedGameName(const QString& game);
bool IsReservedRaceName(const QString& game, const QString& race);
// A valid folder name that is not reserved; for a race, its game's too.
bool IsGameFolderName(const QString& game);
bool IsRaceFolderName(const QString& game, const QString& race);
// Why the name is not one: InvalidFolderNameText or the reserved name's text.
QString GameFolderNameText(const QString& game);
QString RaceFolderNameText(const QString& game, const QString& race);
// The trimmed names; throw MyInvalid with the texts above otherwise.
QString CheckedGameName(const QString& game);
QString CheckedRaceName(const QString& game, const QString& race);

}  // namespace zunt
