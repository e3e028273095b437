/*
 * Creates, selects and deletes games, keeping table records, the game folder and the settings file
 * in step. CreateGame adds the record first and makes the folder and settings file after it is
 * posted. Deleting is split into a command, a rule that runs before and a rule that runs after.
 * They share refreshEnabled, which is put back to true on every way out of the command.
 */
#include "commands/games/games.h"

#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/ini_file.h"
#include "app/settings_access.h"
#include "app/text_routines.h"
#include "commands/correspondence/game_archive.h"
#include "correspondence/letter_templates.h"
#include "database/fields.h"
#include "commands/reports/status_history.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"

namespace zunt {

QString UnknownGameText(const QString& game) {
  return QStringLiteral("Такая игра = \"") + game + QStringLiteral("\" не найдена !");
}

bool SelectGameNamed(Session& s, const QString& game) {
  Table& games = s.tables.games;
  // Selected already: the lists stay as they are, not read anew.
  if (games.IsOpen() && games.IsAt(fields::kGame, game)) return true;
  games.SetIndex(fields::kGame);
  // The key search needs the GAME index. The display index is put back before the result is looked
  // at, so a miss leaves the list in its usual order too.
  const bool found = games.FindKey(game);
  games.SetIndex(fields::kGameIndex);
  if (!found) s.dialogs.Message(UnknownGameText(game));
  return found;
}

void NewGame(Session& s) {
  s.insertAllowed = false;
  const auto answer = s.dialogs.Input(QStringLiteral("Новая игра"), QStringLiteral("Введите имя партии"), QString());
  if (!answer || IsBlank(*answer)) return;
  CreateGame(s, TrimCopy(*answer));
}

void CreateGame(Session& s, const QString& name) {
  Table& games = s.tables.games;
  // Inserting is allowed for the Append call alone. The catch block takes the permission back
  // before passing the error on.
  s.insertAllowed = true;
  try {
    games.Append({0, name});
  } catch (...) {
    s.insertAllowed = false;
    throw;
  }
  s.insertAllowed = false;
  games.SetLines(fields::kLetter, DefaultLetterTemplate());
  games.Post();
  ForceFolders(s.workspace.GameFolder(name));
  Write(s.workspace.GameSettingsFile(name), settings::kGameCreated, s.locale.DateTimeText(s.clock.Now()));
  s.views.join.clear();
  RefreshGame(s);
}

void DeleteSelectedGame(Session& s) {
  s.refreshEnabled = false;
  try {
    s.tables.games.Delete();
  } catch (...) {
    // A refusal arrives here as an exception, so refreshing must be switched on again before it
    // goes further.
    s.refreshEnabled = true;
    throw;
  }
  s.refreshEnabled = true;
}

void GamesBeforeDelete(Session& s) {
  s.refreshEnabled = true;
  s.dialogs.Sound(Dialogs::Beep::Default);
  // The second question is asked only after a yes to the first. Throwing, rather than returning,
  // is what stops the deletion.
  if (!s.dialogs.OkCancel(QStringLiteral("Вы желаете удалить игру из списка ?")) ||
      !s.dialogs.OkCancel(QStringLiteral("Последний раз спрашиваю. Удалить игру ?"), Dialogs::Kind::Warning))
    throw MyInvalid(QStringLiteral("Отказ Пользователя от удаления"));
  const QString game = s.Game();
  // A name that cannot be a folder (possible in taken-over old tables) has
  // no folder to archive into; its records still go.
  if (IsGameFolderName(game))
    ArchiveGame(s);
  else
    s.dialogs.Message(GameFolderNameText(game) + QStringLiteral("\nАрхив игры не записан; записи игры будут удалены."));
  s.refreshEnabled = false;
  Tables& t = s.tables;
  // Archiving comes before this loop, so an error thrown there leaves these records in place. A
  // table that is not open is skipped.
  for (Table* table : {&t.options, &t.races, &t.roster, &t.team, &t.wall, &t.treaties, &t.mails}) {
    if (!table->IsOpen()) continue;
    table->SetFilter({{fields::kGame, game}});
    table->DeleteView();
  }
  ForgetGameHistory(s, game);
  s.refreshEnabled = true;
  RefreshGame(s);
}

void GamesAfterDelete(Session& s) {
  s.refreshEnabled = true;
  s.dialogs.Sound(Dialogs::Beep::Default);
  s.dialogs.Message(QStringLiteral("Готово! Но Каталог с игрой удалите самостоятельно !"));
}

bool AllowGamePage(Session& s, int page) {
  // Edits are posted before the page is looked at, so they are stored even when the change is
  // refused.
  PostPendingEdits(s);
  if (page != kServicePage) return true;
  s.dialogs.Message(QStringLiteral("Там нет ничего интересного :)"));
  return false;
}

}  // namespace zunt
