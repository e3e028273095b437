/*
 * Carries out the commands on the races list: choosing your race, changing its password, marking
 * unanswered letters, searching and switching filters. They share the Session, and each table view
 * has a current record, so moving one view decides what later reads return. MakeYourRace acts on
 * the current race and ends in RefreshRace; ChangeRacePassword only empties the password and then
 * runs it. Letter marking needs the mail view filtered by race, so both marking commands switch
 * that filter on first.
 */
#include "database/races.h"

#include "app/file_routines.h"
#include "app/ini_file.h"
#include "app/settings_access.h"
#include "app/text_routines.h"
#include "correspondence/letter_templates.h"
#include "database/fields.h"
#include "database/refresh.h"
#include "database/session.h"
#include "orders/client_settings.h"

namespace zunt {
namespace {

using namespace fields;

// The password the player gives for the race: the answer, or the start
// value when the box is cancelled.
QString AskPassword(Session& s, const QString& start) {
  const auto answer = s.dialogs.Input(QStringLiteral("Пароль этой расы не задан"),
                                      QStringLiteral("Введите пароль : "), start, true);
  // Cancelling keeps the start value for this session without writing it to the table, whereas
  // confirming an empty box gives an empty password.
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

// Marks each race of the selected game whose latest letter is incoming.
void MarkRacesOfGame(Session& s) {
  Table& races = s.tables.races;
  // All marks are cleared in a pass of their own, so no old mark remains on display while the
  // slower second pass works through the letters.
  for (int i = 0; i < races.Count(); ++i) {
    races.MoveTo(i);
    races.SetValue(kYesLetter, 0);
    races.Post();
    s.dialogs.ProcessEvents();
  }
  for (int i = 0; i < races.Count(); ++i) {
    races.MoveTo(i);
    Table& mails = s.tables.mails;
    // This relies on the mail view following the race just moved to and being in number order,
    // which makes its last record the latest letter.
    mails.Last();
    // An empty GAME means there is no letter at all, so a race without correspondence gets 0.
    const bool incoming = !mails.Text(kGame).isEmpty() && mails.Integer(kItsIn) > 0;
    races.SetValue(kYesLetter, incoming ? 1 : 0);
    races.Post();
    s.dialogs.ProcessEvents();
  }
}

}  // namespace

void MakeYourRace(Session& s) {
  Table& races = s.tables.races;
  const QString race = s.Race();
  // Without a current race nothing is set up and only the refresh below runs.
  if (!race.isEmpty()) {
    const QString game = s.RaceGame();
    const QString raceFolder = s.workspace.RaceFolder(game, race);
    ForceFolders(s.workspace.GameFolder(s.Game()));
    ForceFolders(Workspace::SubFolder(raceFolder, kOrdersFolder));
    ForceFolders(Workspace::SubFolder(raceFolder, kSysFolder));
    s.yourRace = race;
    // Read before the password is settled, because it is both the box's start value and what the
    // result is compared with.
    const QString clientPassword = ReadClientPassword(s.workspace, game, race);
    s.yourRacePassword = TrimCopy(races.Text(kPassword));
    if (s.yourRacePassword.isEmpty()) s.yourRacePassword = AskPassword(s, clientPassword);
    // If the player cancelled the box, both passwords are equal and this question is not asked.
    if (s.yourRacePassword != clientPassword &&
        s.dialogs.OkCancel(QStringLiteral("GComm не известен пароль этой расы. Установить ?"))) {
      WriteClientPassword(s.workspace, game, race, s.yourRacePassword);
      AutoConfigureClient(s.workspace, game, race);
    }
    // A race without a letter template takes the game's. Once filled it is no longer replaced, so
    // later changes to the game's template do not reach it.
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
    // The emptied field is what makes MakeYourRace ask for a new password.
    races.SetValue(kPassword, QString());
    races.Post();
  }
  MakeYourRace(s);
}

void RefreshLetterMarks(Session& s) {
  if (!s.mailView.raceFilter) SetMailRaceFilter(s, true);
  Table& races = s.tables.races;
  races.SetIndex(kRace);
  MarkRacesOfGame(s);
  races.SetIndex(kRaceIndex);
}

void RefreshLetterMarksOfAllGames(Session& s) {
  if (!s.mailView.raceFilter) SetMailRaceFilter(s, true);
  Table& games = s.tables.games;
  Table& races = s.tables.races;
  races.SetIndex(kRace);
  // MarkRacesOfGame works on whatever races the view shows, so the game has to be selected before
  // each call.
  for (int i = 0; i < games.Count(); ++i) {
    games.MoveTo(i);
    MarkRacesOfGame(s);
    s.dialogs.ProcessEvents();
  }
  races.SetIndex(kRaceIndex);
}

void SearchRaceTyped(Session& s, const QString& text) {
  // The text is kept even when the table is closed; only the move to a record needs it open.
  s.search.text = text;
  Table& races = s.tables.races;
  if (!races.IsOpen()) return;
  races.SetIndex(kRaceIndex);
  // RACEINDEX holds upper-case keys, so " terran" is looked up as "TERRAN".
  races.FindNearest(UpperCopy(TrimCopy(text)));
}

void SearchRaceLeft(Session& s) {
  s.search.text = TrimCopy(s.search.text);
  // With no search text left, the current position stays as it is.
  if (s.search.text.isEmpty()) return;
  GoToRace(s, s.Race());
}

void ClearRaces(Session& s) {
  // The second question is asked only after the first is accepted, and refusing either leaves the
  // list untouched.
  if (!s.dialogs.OkCancel(QStringLiteral("Вы желаете очистить список рас ?")) ||
      !s.dialogs.OkCancel(QStringLiteral("Последний раз спрашиваю. Удаляем ?"), Dialogs::Kind::Warning))
    return;
  s.tables.races.DeleteView();
}

void GoToYourRaceCommand(Session& s) { GoToYourRace(s); }

void SetTreatyRaceFilter(Session& s, bool on) {
  s.treatyView.raceFilter = on;
  RefreshRace(s);
}

void SetMailRaceFilter(Session& s, bool on) {
  s.mailView.raceFilter = on;
  Table& mails = s.tables.mails;
  // With the filter on, the list shows one correspondence, so it is sorted by number and the owner
  // column is hidden; with it off, letters of several owners mix and are sorted by owner.
  s.mailView.sortItem = on ? QStringLiteral("Nп/п") : QStringLiteral("Ваша раса");
  s.mailView.ownerColumnVisible = !on;
  // A closed table only has its view settings recorded.
  if (mails.IsOpen()) mails.SetIndex(on ? kNum : kRaceOwn);
  RefreshRace(s);
}

}  // namespace zunt
