#include "commands/games/races.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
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

// A game's races and the player's race in it, as the filters bind them.
struct MarkedGame {
  QString game, yourRace;
};

// A JSON text for json_each: NULL stays NULL, as a bound null text.
QJsonValue JsonText(const QString& text) { return text.isNull() ? QJsonValue() : QJsonValue(text); }
QString JsonList(const QJsonArray& array) { return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)); }

// Sets YESLETTER of every race of each game (GAME equal to game, as the
// races filter binds it): 1 when the latest letter of its correspondence
// with yourRace is incoming, else 0. "Latest" is the mail list's last
// record with the race selected: the mail filter's values, the list's
// index and then rowid. A game listed twice is marked as its last entry
// says. Only the store changes, by one grouped query over the letters'
// covering index, not one a game; the lists are read later.
void MarkRacesOfGames(Session& s, const QList<MarkedGame>& listed) {
  const Store& store = s.OpenStore();
  QList<MarkedGame> games;
  QHash<QString, qsizetype> at;  // by game
  for (const MarkedGame& g : listed) {
    const auto it = at.constFind(g.game);
    if (it != at.constEnd()) {
      games[*it] = g;
      continue;
    }
    at.insert(g.game, games.size());
    games << g;
  }
  if (games.isEmpty()) return;
  QVector<QHash<QString, bool>> incoming(games.size());  // by game, by correspondent
  if (s.tables.mails.IsOpen()) {
    // Keys as the mail filter would bind them once the race record is
    // stored (its before-post rule trims GAME and RACE). A letter without
    // GAME reads as an empty list: no letters, no mark.
    QJsonArray keys;
    for (qsizetype i = 0; i < games.size(); ++i) {
      const QString mailGame = TrimCopy(games[i].game);
      if (!mailGame.isEmpty()) keys << QJsonArray{double(i), mailGame, JsonText(FilterText(games[i].yourRace))};
    }
    const QString index = s.tables.mails.Index();
    const QString order = index.isEmpty()
                              ? QStringLiteral("m.rowid DESC")
                              : QStringLiteral("m.\"%1\" DESC, m.rowid DESC").arg(s.tables.mails.Def().Field(index).name);
    QSqlQuery latest = store.Run(
        QStringLiteral("SELECT k, RACESLAVE, ITSIN FROM (SELECT json_extract(j.value, '$[0]') AS k, m.RACESLAVE, m.ITSIN, "
                       "row_number() OVER (PARTITION BY j.key, m.RACESLAVE ORDER BY %1) AS n "
                       "FROM json_each(?) AS j JOIN Mails AS m ON m.GAME = json_extract(j.value, '$[1]') "
                       "AND m.RACEOWN = json_extract(j.value, '$[2]') WHERE m.RACESLAVE IS NOT NULL) WHERE n = 1")
            .arg(order),
        {JsonList(keys)});
    while (latest.next()) {
      const QVariant in = latest.value(2);
      incoming[latest.value(0).toInt()].insert(latest.value(1).toString(), !in.isNull() && in.toInt() > 0);
    }
  }
  QJsonArray names, marked;
  for (const MarkedGame& g : games) names << JsonText(g.game);
  QSqlQuery races = store.Run(QStringLiteral("SELECT j.key, r.rowid, r.RACE FROM json_each(?) AS j "
                                             "JOIN Races AS r ON r.GAME = j.value"),
                              {JsonList(names)});
  while (races.next()) {
    const QString race = TrimCopy(races.value(2).toString());
    // A race without a name binds NULL, which no letter matches.
    if (!race.isNull() && incoming[races.value(0).toInt()].value(race, false)) marked << races.value(1).toLongLong();
  }
  store.Run(QStringLiteral("UPDATE Races SET YESLETTER = (rowid IN (SELECT value FROM json_each(?))) "
                           "WHERE GAME IN (SELECT value FROM json_each(?))"),
            {JsonList(marked), JsonList(names)});
}

void MarkRacesOfGame(Session& s, const QString& game, const QString& yourRace) {
  MarkRacesOfGames(s, {{game, yourRace}});
}

// The game whose races the races list shows.
QString GameOfRaceList(const Session& s) {
  for (const auto& [field, value] : s.tables.races.CurrentFilter())
    if (field.compare(kGame, Qt::CaseInsensitive) == 0) return FilterText(value.toString());
  return FilterText(s.Game());
}

// The game's YourRace as selecting the game reads it.
QString YourRaceOfGame(const Session& s, const QString& game) {
  if (!IsGameFolderName(game)) return QString();
  return Read(s.workspace.GameSettingsFile(game), settings::kYourRace);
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
    QList<MarkedGame> marked;
    for (int i = 0; i < games.Count(); ++i) {
      const QString game = games.ValueAt(i, kGame).toString();
      marked << MarkedGame{FilterText(game), YourRaceOfGame(s, game)};
    }
    Transaction tx(s.OpenStore());
    MarkRacesOfGames(s, marked);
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

void SetMailRaceFilter(Session& s, bool on) {
  s.views.mail.raceFilter = on;
  Table& mails = s.tables.mails;
  s.views.mail.sortItem = on ? QStringLiteral("Nп/п") : QStringLiteral("Ваша раса");
  s.views.mail.ownerColumnVisible = !on;
  if (mails.IsOpen()) mails.SetIndex(on ? kNum : kRaceOwn);
  RefreshRace(s);
}

}  // namespace zunt
