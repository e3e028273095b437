#include "commands/games/races.h"

#include <QHash>
#include <QSqlQuery>

#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/ini_file.h"
#include "app/settings_access.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "correspondence/letter_templates.h"
#include "database/fields.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "orders/client_settings.h"

namespace zunt {
namespace {

using namespace fields;

// The password the player gives for the race: the answer, or the start
// value when the box is cancelled.
QString AskPassword(Session& s, const QString& start) {
  const auto answer = s.dialogs.Input(QStringLiteral("Пароль этой расы не задан"),
                                      QStringLiteral("Введите пароль : "), start, true);
  if (!answer) return start;
  const QString password = TrimCopy(*answer);
  if (password.isEmpty()) {
    s.dialogs.Sound(Dialogs::Beep::Default);
    s.dialogs.Message(QStringLiteral("Пароль НЕ задан !!!"));
    return QString();
  }
  s.tables.races.SetValue(kPassword, password);
  s.tables.races.Post();
  return password;
}

// A text value as a table filter binds it: without trailing spaces.
QString FilterText(QString text) {
  TrimRight(text);
  return text;
}

// Sets YESLETTER of every race of the game (GAME equal to game, as the
// races filter binds it): 1 when the latest letter of its correspondence
// with yourRace is incoming, else 0. "Latest" is the mail list's last
// record with the race selected: the mail filter's values, the list's
// index and then rowid. Only the store changes; the lists are read later.
void MarkRacesOfGame(Session& s, const QString& game, const QString& yourRace) {
  const Store& store = s.OpenStore();
  // Keys as the mail filter would bind them once the race record is stored
  // (its before-post rule trims GAME and RACE).
  const QString mailGame = TrimCopy(game);
  QHash<QString, bool> incoming;  // by correspondent
  // A letter without GAME reads as an empty list: no letters, no mark.
  if (s.tables.mails.IsOpen() && !mailGame.isEmpty()) {
    const QString index = s.tables.mails.Index();
    const QString order = index.isEmpty()
                              ? QStringLiteral("rowid DESC")
                              : QStringLiteral("\"%1\" DESC, rowid DESC").arg(s.tables.mails.Def().Field(index).name);
    QSqlQuery latest = store.Run(
        QStringLiteral("SELECT RACESLAVE, ITSIN FROM (SELECT RACESLAVE, ITSIN, "
                       "row_number() OVER (PARTITION BY RACESLAVE ORDER BY %1) AS n "
                       "FROM Mails WHERE GAME = ? AND RACEOWN = ? AND RACESLAVE IS NOT NULL) WHERE n = 1")
            .arg(order),
        {mailGame, FilterText(yourRace)});
    while (latest.next()) {
      const QVariant in = latest.value(1);
      incoming.insert(latest.value(0).toString(), !in.isNull() && in.toInt() > 0);
    }
  }
  QStringList marked;
  QSqlQuery races = store.Run(QStringLiteral("SELECT rowid, RACE FROM Races WHERE GAME = ?"), {game});
  while (races.next()) {
    const QString race = TrimCopy(races.value(1).toString());
    // A race without a name binds NULL, which no letter matches.
    if (!race.isNull() && incoming.value(race, false)) marked << races.value(0).toString();
  }
  store.Run(QStringLiteral("UPDATE Races SET YESLETTER = (rowid IN (SELECT value FROM json_each(?))) WHERE GAME = ?"),
            {u'[' + marked.join(u',') + u']', game});
}

// The game whose races the races list shows.
QString GameOfRaceList(const Session& s) {
  for (const auto& [field, value] : s.tables.races.CurrentFilter())
    if (field.compare(kGame, Qt::CaseInsensitive) == 0) return FilterText(value.toString());
  return FilterText(s.Game());
}


// The state the walk over the races leaves: the last race of the list is
// selected, its views refreshed.
void SelectLastRace(Table& races) {
  if (races.IsOpen() && !races.IsEmpty()) races.Last();
}

}  // namespace

void MakeYourRace(Session& s) {
  Table& races = s.tables.races;
  const QString race = s.Race();
  if (!race.isEmpty()) {
    const QString game = s.RaceGame();
    const QString raceFolder = s.workspace.RaceFolder(game, race);
    ForceFolders(s.workspace.GameFolder(s.Game()));
    ForceFolders(Workspace::SubFolder(raceFolder, kOrdersFolder));
    ForceFolders(Workspace::SubFolder(raceFolder, kSysFolder));
    s.yourRace = race;
    const QString clientPassword = ReadClientPassword(s.workspace, game, race);
    s.yourRacePassword = TrimCopy(races.Text(kPassword));
    if (s.yourRacePassword.isEmpty()) s.yourRacePassword = AskPassword(s, clientPassword);
    if (s.yourRacePassword != clientPassword &&
        s.dialogs.OkCancel(QStringLiteral("GComm не известен пароль этой расы. Установить ?"))) {
      // A password the client cannot read is not given to it; the race is
      // the player's all the same.
      try {
        WriteClientPassword(s.workspace, game, race, s.yourRacePassword);
        AutoConfigureClient(s.workspace, game, race);
      } catch (const NotInCp1251& e) {
        s.dialogs.Message(e.text());
      }
    }
    if (races.Lines(kLetter).isEmpty()) {
      races.SetLines(kLetter, s.tables.games.Lines(kLetter));
      races.Post();
    }
    SaveRaceTemplateFile(s.workspace, game, race, races.Lines(kLetter));
    // The password stays in the table (and in the client's own file): the
    // game settings file keeps no plain copy of it.
    const QString settingsFile = s.workspace.GameSettingsFile(s.Game());
    Write(settingsFile, settings::kYourRace, s.yourRace);
    EraseIniKey(settingsFile, settings::kYourRacePassword.section, settings::kYourRacePassword.key);
  }
  RefreshRace(s);
}

void ChangeRacePassword(Session& s) {
  Table& races = s.tables.races;
  const QString old = TrimCopy(races.Text(kPassword));
  if (!old.isEmpty() && !s.dialogs.OkCancel(QStringLiteral("Вы желаете изменить пароль расы ?"))) return;
  s.dialogs.Message(QStringLiteral("Запишите (на всякий случай) старый пароль : ") + old);
  if (!races.IsEmpty()) {
    races.SetValue(kPassword, QString());
    races.Post();
  }
  MakeYourRace(s);
}

void RefreshLetterMarks(Session& s) {
  if (!s.views.mail.raceFilter) SetMailRaceFilter(s, true);
  Table& races = s.tables.races;
  if (races.IsOpen() && !races.IsEmpty()) MarkRacesOfGame(s, GameOfRaceList(s), s.yourRace);
  races.SetIndex(kRace);  // reads the marks in
  SelectLastRace(races);
  races.SetIndex(kRaceIndex);
}

void RefreshLetterMarksOfAllGames(Session& s) {
  if (!s.views.mail.raceFilter) SetMailRaceFilter(s, true);
  Table& games = s.tables.games;
  Table& races = s.tables.races;
  races.SetIndex(kRace);
  if (!games.IsEmpty()) {
    Transaction tx(s.OpenStore());
    for (int i = 0; i < games.Count(); ++i) {
      const QString game = games.ValueAt(i, kGame).toString();
      MarkRacesOfGame(s, FilterText(game), YourRaceOfGame(s, game));
    }
    tx.Commit();
    // Selecting the last game reads its races with their marks, in the
    // index that selecting a game leaves.
    games.MoveTo(games.Count() - 1);
    SelectLastRace(races);
  }
  races.SetIndex(kRaceIndex);
}

void SearchRaceTyped(Session& s, const QString& text) {
  s.views.search.text = text;
  Table& races = s.tables.races;
  if (!races.IsOpen()) return;
  races.SetIndex(kRaceIndex);
  races.FindNearest(UpperCopy(TrimCopy(text)));
}

void SearchRaceEntered(Session& s) { s.views.search.hasFocus = true; }

void SearchRaceLeft(Session& s, const QString& text) {
  s.views.search.hasFocus = false;
  s.views.search.text = TrimCopy(text);
  if (s.views.search.text.isEmpty()) return;
  GoToRace(s, s.Race());
}

void ClearRaces(Session& s) {
  if (!s.dialogs.OkCancel(QStringLiteral("Вы желаете очистить список рас ?")) ||
      !s.dialogs.OkCancel(QStringLiteral("Последний раз спрашиваю. Удаляем ?"), Dialogs::Kind::Warning))
    return;
  s.tables.races.DeleteView();
}

void GoToYourRaceCommand(Session& s) { GoToYourRace(s); }

void SetTreatyRaceFilter(Session& s, bool on) {
  s.views.treaty.raceFilter = on;
  RefreshRace(s);
}

QString YourRaceOfGame(const Session& s, const QString& game) {
  if (!IsGameFolderName(game)) return QString();
  return Read(s.workspace.GameSettingsFile(game), settings::kYourRace);
}

void SetMailRaceFilter(Session& s, bool on) {
  s.views.mail.raceFilter = on;
  Table& mails = s.tables.mails;
  s.views.mail.sortItem = on ? QStringLiteral("Nп/п") : QStringLiteral("Ваша раса");
  s.views.mail.ownerColumnVisible = !on;
  if (mails.IsOpen()) mails.SetIndex(on ? kNum : kRaceOwn);
  RefreshRace(s);
}

}  // namespace zunt
