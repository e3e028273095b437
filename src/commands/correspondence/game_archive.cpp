/*
 * Writes what the tables hold about the selected game into text files in subfolders of the game's
 * folder. ArchiveGame makes the folders first, then does all the writing inside one RunExport, so
 * that a failure can name the files already written. The helpers read the current rows of the
 * session's shared tables and move through them as they go, so the right game must be selected
 * beforehand. Afterwards the cursors are elsewhere and the letters and treaties are filtered to
 * the whole game.
 */
#include "commands/correspondence/game_archive.h"

#include "app/file_routines.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "commands/correspondence/export_run.h"
#include "correspondence/export_files.h"
#include "database/field_values.h"
#include "database/record_view.h"
#include "database/fields.h"
#include "commands/games/races.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

// The value in the table's current row, put into text by the type the field is defined with.
QString Field(const Table& t, const QString& field) { return FieldText(t.Def().Field(field).type, t.Value(field)); }

// The game's fields come from the current row of the games table, which must already stand on the
// game being archived.
QStringList GameMyInfo(Session& s, const QString& now) {
  const Table& g = s.tables.games;
  const QString rule(63, u'=');
  QStringList lines{QStringLiteral("Мои заметки по игре : ") + Field(g, fields::kGame), rule};
  lines << g.Lines(fields::kInfo);
  lines << rule << QString()
        << QStringLiteral("Игра ") + Field(g, fields::kGame) + QStringLiteral(" удалена из списка : ") + now
        << QStringLiteral("Текущий ход N      : ") + Field(g, fields::kNumTurn)
        << QStringLiteral("Дата текущего хода : ") + Field(g, fields::kDateTurn)
        << QStringLiteral("Примечание         : ") + Field(g, fields::kPrim)
        << QStringLiteral("Дата старта        : ") + Field(g, fields::kDateStart)
        << QStringLiteral("Дата окончания     : ") + Field(g, fields::kDateEnd)
        << QStringLiteral("Ходы (дни недели)  : ") + Field(g, fields::kTurns)
        << QStringLiteral("Время ходов        : ") + Field(g, fields::kTimeTurn)
        << QStringLiteral("Приказы : ")
        << QStringLiteral("e-mail  : ") + Field(g, fields::kEmailOrders) + QStringLiteral("  Subj : ") + Field(g, fields::kTopicOrders)
        << QStringLiteral("Дип.Переиска :")
        << QStringLiteral("e-mail  : ") + Field(g, fields::kEmailMail) + QStringLiteral("  Subj : ") + Field(g, fields::kTopicMail)
        << QStringLiteral("Кол-во цифр для N хода в приказе = ") + Field(g, fields::kCharInto)
        << QString() << QStringLiteral("Опции : ");
  Table& o = s.tables.options;
  // Takes the rows the options table lists at present and leaves it on the last one. With no
  // options the heading stands alone.
  for (int i = 0; i < o.Count(); ++i) {
    o.MoveTo(i);
    lines << Field(o, fields::kCodeOption) + QStringLiteral(". ") + Field(o, fields::kNameOption);
  }
  lines << QString(63, u'-') << QString();
  return lines;
}

void WriteInfo(const QString& sys, const QString& name, const QStringList& lines, ExportedFiles& written) {
  written.WriteEntry(sys, name, lines);
}

// Passwords stay in the table only: the archive shows whether one was set.
QString MaskedPassword(const QString& password) {
  // Six stars whatever the password's length, so the length is not shown either.
  return password.isEmpty() ? QString() : QStringLiteral("******");
}

void WriteRaceFiles(Session& s, const QString& sys, ExportedFiles& written) {
  const QString game = s.Game();
  Table& r = s.tables.races;
  // The heading goes with the widths given to PadCopy below, 20 and 32: with two bars and 7 for
  // the last column that makes the 61 of the rules. Change them together.
  QStringList list{QStringLiteral("Игра : ") + game, QString(61, u'-'),
                   QStringLiteral("      Раса          |      Раса, как в отчете        | Пароль"),
                   QStringLiteral("--------------------+--------------------------------+-------")};
  QStringList notes{QStringLiteral("Игра : ") + game, QStringLiteral("    Мои заметки по каждой расе"),
                    QString(35, u'='), QString()};
  // One pass fills both texts. It moves the races table's cursor and leaves it on the last race.
  for (int i = 0; i < r.Count(); ++i) {
    r.MoveTo(i);
    list << PadCopy(Field(r, fields::kRace), u' ', 20, true) + u'|' + PadCopy(Field(r, fields::kRaceRip), u' ', 32, true) + u'|' +
                MaskedPassword(Field(r, fields::kPassword));
    const QStringList info = r.Lines(fields::kInfo);
    // A race without notes is in RacesList.txt but gets no section in RacesPrim.txt.
    if (info.isEmpty()) continue;
    notes << QStringLiteral("-----< ") + Field(r, fields::kRace) + QStringLiteral(" >-----");
    // A copy of each line, because TrimRight changes it in place.
    for (QString line : info) {
      TrimRight(line);
      notes << line;
    }
    notes << QString(35, u'-');
  }
  list << QString(61, u'-') << QString();
  notes << QString() << QString(35, u'=');
  WriteInfo(sys, QStringLiteral("RacesList.txt"), list, written);
  WriteInfo(sys, QStringLiteral("RacesPrim.txt"), notes, written);
}

// The writer is a parameter because letters, wall, team and treaty records each have their own
// export function. Each row must be made current first, as CurrentRecord takes the table's present
// row. An empty table writes nothing.
template <typename Writer>
void ExportAll(Table& table, const QString& folder, ExportedFiles& written, Writer write) {
  for (int i = 0; i < table.Count(); ++i) {
    table.MoveTo(i);
    write(CurrentRecord(table), folder, written);
  }
}

}  // namespace

void ArchiveGame(Session& s) {
  const QString game = s.Game();
  const QString folder = s.workspace.GameFolder(game);
  // Makes the folder as well as its path, so it exists before anything is written there.
  auto sub = [&](const QString& name) {
    const QString path = Workspace::SubFolder(folder, name);
    ForceFolders(path);
    return path;
  };
  const QString wall = sub(kWallFolder), team = sub(kTeamFolder), mail = sub(kMailFolder),
                trust = sub(kTrustFolder), sys = sub(kSysFolder);
  // Only made, not filled: nothing below writes into it.
  sub(kAnyFolder);

  // Taken once, so GameMyInfo.txt and the team list carry the same moment however long the writing
  // takes.
  const QString now = s.locale.DateTimeText(s.clock.Now());
  RunExport(s, [&](ExportedFiles& written) {
    WriteInfo(sys, QStringLiteral("GameMyInfo.txt"), GameMyInfo(s, now), written);
    WriteInfo(sys, QStringLiteral("GameGMInfo.txt"), s.tables.games.Lines(fields::kInfoGM), written);
    WriteInfo(sys, QStringLiteral("GameLetter.txt"), s.tables.games.Lines(fields::kLetter), written);
    WriteRaceFiles(s, sys, written);

    // The race filters go off; the lists are then set to the whole game
    // directly, so a game without races still has its letters archived.
    Tables& t = s.tables;
    SetMailRaceFilter(s, false);
    // Set after the race filter is switched off, so that this filter, by game alone, is the one in
    // force when the letters are exported.
    t.mails.SetFilter({{fields::kGame, game}});
    ExportAll(t.mails, mail, written, ExportLetterFile);
    ExportAll(t.wall, wall, written, ExportWallFile);
    ExportAll(t.team, team, written, ExportTeamFile);
    // The roster goes out as one list for the game, unlike the team records above, which are
    // written row by row.
    WriteTeamList(t.roster, game, now, team, written);
    SetTreatyRaceFilter(s, false);
    // The same two steps as for the letters, in the same order.
    t.treaties.SetFilter({{fields::kGame, game}});
    ExportAll(t.treaties, trust, written, ExportTreatyFile);
  });
}

void SaveGameInfo(Session& s) {
  ArchiveGame(s);
  // Reached only when the whole archive was written; a failure throws out of ArchiveGame before
  // this.
  s.dialogs.Message(QStringLiteral("Готово"));
}

}  // namespace zunt
