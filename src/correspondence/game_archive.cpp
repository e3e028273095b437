/*
 * Saves a game as text files in subfolders of its game folder. ArchiveGame creates the folders,
 * writes the game's own notes and the race lists into the system folder, then lifts the race
 * filters and goes through the correspondence tables. The helpers read whatever record a table's
 * cursor stands on, so the games table has to stand on the game being archived. Cursors and
 * filters belong to the session and are not put back afterwards.
 */
#include "correspondence/game_archive.h"

#include "app/file_routines.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "correspondence/export_files.h"
#include "database/races.h"
#include "database/session.h"

namespace zunt {
namespace {

// The column's declared type decides the form: a Number holding 3.0 is written "3" and a date as
// dd.MM.yyyy. Null is tested first, so it gives an empty string and not "0". The name must be a
// column of the table, because its index goes straight into the field list.
QString Field(const Table& t, const char* name) {
  const QString field = QString::fromLatin1(name);
  const QVariant v = t.Value(field);
  if (v.isNull()) return QString();
  switch (t.Def().fields[t.Def().FieldIndex(field)].type) {
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::Number:
    case FieldType::Small: return QString::number(qRound64(v.toDouble()));
    default: return v.toString();
  }
}

QStringList GameMyInfo(Session& s, const QString& now) {
  const Table& g = s.tables.games;
  const QString rule(63, u'=');
  QStringList lines{QStringLiteral("Мои заметки по игре : ") + Field(g, "GAME"), rule};
  lines << g.Lines(QStringLiteral("INFO"));
  lines << rule << QString()
        << QStringLiteral("Игра ") + Field(g, "GAME") + QStringLiteral(" удалена из списка : ") + now
        << QStringLiteral("Текущий ход N      : ") + Field(g, "NUMTURN")
        << QStringLiteral("Дата текущего хода : ") + Field(g, "DATETURN")
        << QStringLiteral("Примечание         : ") + Field(g, "PRIM")
        << QStringLiteral("Дата старта        : ") + Field(g, "DATESTART")
        << QStringLiteral("Дата окончания     : ") + Field(g, "DATEEND")
        << QStringLiteral("Ходы (дни недели)  : ") + Field(g, "TURNS")
        << QStringLiteral("Время ходов        : ") + Field(g, "TIMETURN")
        << QStringLiteral("Приказы : ")
        << QStringLiteral("e-mail  : ") + Field(g, "EMAILORD") + QStringLiteral("  Subj : ") + Field(g, "TOPICORD")
        << QStringLiteral("Дип.Переиска :")
        << QStringLiteral("e-mail  : ") + Field(g, "EMAILMAIL") + QStringLiteral("  Subj : ") + Field(g, "TOPICMAIL")
        << QStringLiteral("Кол-во цифр для N хода в приказе = ") + Field(g, "CHARINTO")
        << QString() << QStringLiteral("Опции : ");
  // The options come from their own table and are taken as it is currently filtered; its cursor
  // ends on the last one.
  Table& o = s.tables.options;
  for (int i = 0; i < o.Count(); ++i) {
    o.MoveTo(i);
    lines << Field(o, "CODEOPTION") + QStringLiteral(". ") + Field(o, "NAMEOPTION");
  }
  lines << QString(63, u'-') << QString();
  return lines;
}

// Passwords stay in the table only: the archive shows whether one was set.
QString MaskedPassword(const QString& password) {
  // Six stars whatever the length, so the list does not show how long a password is.
  return password.isEmpty() ? QString() : QStringLiteral("******");
}

// Fills two texts in one pass over the races and writes both files only after it. The pass moves
// the cursor of the races table.
void WriteRaceFiles(Session& s, const QString& sys) {
  const QString game = s.Game();
  Table& r = s.tables.races;
  QStringList list{QStringLiteral("Игра : ") + game, QString(61, u'-'),
                   QStringLiteral("      Раса          |      Раса, как в отчете        | Пароль"),
                   QStringLiteral("--------------------+--------------------------------+-------")};
  QStringList notes{QStringLiteral("Игра : ") + game, QStringLiteral("    Мои заметки по каждой расе"),
                    QString(35, u'='), QString()};
  for (int i = 0; i < r.Count(); ++i) {
    r.MoveTo(i);
    // The widths 20 and 32 match the dashes of the heading: 20 + 1 + 32 + 1 + 7 makes the 61 of
    // the closing rule.
    list << PadCopy(Field(r, "RACE"), u' ', 20, true) + u'|' + PadCopy(Field(r, "RACE_RIP"), u' ', 32, true) + u'|' +
                MaskedPassword(Field(r, "PSW"));
    const QStringList info = r.Lines(QStringLiteral("INFO"));
    // A race without notes is already in the list by now; it only gets no section in the notes
    // file.
    if (info.isEmpty()) continue;
    notes << QStringLiteral("-----< ") + Field(r, "RACE") + QStringLiteral(" >-----");
    // Taken by value because TrimRight changes the line in place and the list is const.
    for (QString line : info) {
      TrimRight(line);
      notes << line;
    }
    notes << QString(35, u'-');
  }
  list << QString(61, u'-') << QString();
  notes << QString() << QString(35, u'=');
  WriteTextLines(Workspace::Entry(sys, QStringLiteral("RacesList.txt")), list);
  WriteTextLines(Workspace::Entry(sys, QStringLiteral("RacesPrim.txt")), notes);
}

// The cursor is moved before each call because the writer gets the whole table and finds its
// record through it. An empty table makes no call.
template <typename Writer>
void ExportAll(Table& table, const QString& folder, Writer write) {
  for (int i = 0; i < table.Count(); ++i) {
    table.MoveTo(i);
    write(table, folder);
  }
}

}  // namespace

void ArchiveGame(Session& s) {
  const QString game = s.Game();
  const QString folder = s.workspace.GameFolder(game);
  // Creates the folder as well as naming it, so the files written below find it in place.
  auto sub = [&](const QString& name) {
    const QString path = Workspace::SubFolder(folder, name);
    ForceFolders(path);
    return path;
  };
  const QString wall = sub(kWallFolder), team = sub(kTeamFolder), mail = sub(kMailFolder),
                trust = sub(kTrustFolder), sys = sub(kSysFolder);
  // The path is not needed; the call is made only to create the folder.
  sub(kAnyFolder);

  const QString now = s.locale.DateTimeText(s.clock.Now());
  WriteTextLines(Workspace::Entry(sys, QStringLiteral("GameMyInfo.txt")), GameMyInfo(s, now));
  WriteTextLines(Workspace::Entry(sys, QStringLiteral("GameGMInfo.txt")), s.tables.games.Lines(QStringLiteral("INFOGM")));
  WriteTextLines(Workspace::Entry(sys, QStringLiteral("GameLetter.txt")), s.tables.games.Lines(QStringLiteral("LETTER")));
  WriteRaceFiles(s, sys);

  // The race filters go off; the lists are then set to the whole game
  // directly, so a game without races still has its letters archived.
  Tables& t = s.tables;
  SetMailRaceFilter(s, false);
  t.mails.SetFilter({{QStringLiteral("GAME"), game}});
  ExportAll(t.mails, mail, ExportLetterFile);
  ExportAll(t.wall, wall, ExportWallFile);
  ExportAll(t.team, team, ExportTeamFile);
  WriteTeamList(t.roster, game, now, team);
  SetTreatyRaceFilter(s, false);
  // Same order as for the letters: the race filter goes off first, and the filter on the game is
  // then the one in force.
  t.treaties.SetFilter({{QStringLiteral("GAME"), game}});
  ExportAll(t.treaties, trust, ExportTreatyFile);
}

void SaveGameInfo(Session& s) {
  ArchiveGame(s);
  // Shown only when the archive is complete; an exception from ArchiveGame passes this line by.
  s.dialogs.Message(QStringLiteral("Готово"));
}

}  // namespace zunt
