#pragma once
// Games: creating and deleting them, and the game notebook's rules.
#include <QString>

namespace zunt {

class Session;

// "Такая игра = \"" + game + "\" не найдена !"
QString UnknownGameText(const QString& game);
// Selects the game of that name as a click on it would; false after that
// message when it is not in the list.
bool SelectGameNamed(Session& session, const QString& game);

// "Новая Игра"
void NewGame(Session& session);
// The game of that name with the defaults of "Новая Игра", selected.
void CreateGame(Session& session, const QString& name);
// "Удалить игру из списка"
void DeleteSelectedGame(Session& session);
void GamesBeforeDelete(Session& session);
void GamesAfterDelete(Session& session);

// The game notebook's page change: false (with its message) for the page
// "Служебная", which stays closed.
bool AllowGamePage(Session& session, int page);
constexpr int kServicePage = 7;
// "Графики": built when first opened, so it is not the page a start returns to.
constexpr int kChartsPage = 8;

}  // namespace zunt
