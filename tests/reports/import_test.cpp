/*
 * Runs whole imports from "!!Import" into the folders of game and race, and checks what was filed,
 * what stayed behind and what the player was told. The import shows the buffer, identifies the
 * files, finds game and race, settles the filed name, moves the report and shows the buffer again,
 * keeping an outcome for each file. Tests set the answers of the fake dialogs first, run the
 * import through the fixture and then compare folders, tables and messages. Whatever way an import
 * ends, the tables should be back in their usual order, which several tests check through the
 * index names.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QFile>

#include "commands/reports/import_buffer.h"
#include "reports/report_fixture.h"
#include "shell/console_seams.h"
#include "commands/reports/report_import.h"
#include "commands/reports/report_lists.h"
#include "texttools/cp1251.h"
#include "reports/turn_list_file.h"
#include "support/full_disk.h"
#include "support/unremovable.h"

namespace zunt {
namespace {

using Outcome = ImportedFile::Outcome;

// What the refusal of the corpus report as mailed adds: its line found after the bulletin.
const QString kBulletinHint = QStringLiteral(
    "\nСтрока отчета (раса \"Draco\", игра \"Andromeda\", ход 3) найдена ниже, после бюллетеня сервера: "
    "отметьте \"Искать строку отчета после бюллетеня\" на странице \"Общее\" (в командной строке --skip-bulletins) "
    "и повторите импорт");

// Starts each test with the games Andromeda and Beta, of which Andromeda has the one known race
// Vega. Reports of other races or games therefore meet the paths for unknown ones unless the test
// adds them.
class ImportTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // A race is added to the game current at that moment, so Vega has to be added before Beta is
    // made. Beta begins without races.
    NewGameNamed(QStringLiteral("Andromeda"));
    AddRace(QStringLiteral("Vega"));
    NewGameNamed(QStringLiteral("Beta"));
    // Drops what the set-up itself showed, so that tests can compare the whole list of dialogs.
    ClearShown();
  }
  void Put(const QString& name, const QByteArray& text) { dir.Write(QStringLiteral("!!Import/") + name, text); }
  // The name is just the file's name in the import folder; race, game and turn go into the text,
  // where the import reads them.
  void PutReport(const QString& name, const char* race, int turn, const char* game = "Andromeda") {
    Put(name, test::ReportText(QString::fromLatin1(race), QString::fromLatin1(game), turn));
  }
  // Hidden files are not listed here, so tests about them list the folder themselves.
  QStringList ImportFolder() { return QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files, QDir::Name); }

  // The buffer's two showings, as the player closes them with OK; the first
  // one may unpack.
  ImportResult Import(bool unpackFirst = false) {
    ImportResult result;
    ImportBuffer buffer(S());
    int showing = 0;
    RunCommand(S(), [&] {
      result = ImportReports(S(), [&](const QString& message) {
        shownBuffer << message;
        // Unpacking happens before the first showing is closed, so the import that goes on
        // afterwards finds the unpacked files.
        if (showing++ == 0 && unpackFirst) buffer.Unpack();
        // True closes the showing with OK; false would cancel the import.
        return true;
      });
    });
    return result;
  }
  // A file without an outcome is recorded as a test failure, and NotReached is returned so that
  // the test can run on and report its other checks.
  Outcome OutcomeOf(const ImportResult& r, const QString& file) {
    for (const ImportedFile& f : r.files)
      if (f.file == file) return f.outcome;
    ADD_FAILURE() << "no outcome for " << file.toStdString();
    return Outcome::NotReached;
  }
  // The messages the buffer was shown with, in order. Import adds to this list and does not empty
  // it, so it grows over several imports in one test.
  QStringList shownBuffer;
};

// An import killed after it filed reports and before it wrote their turns
// lists left its note in the game: the next start adds the filed reports'
// turns to the lists of the game's race folders (also of a race the list
// lacks) and removes the note; a game without a note is left alone.
TEST_F(ImportTest, TurnsListsAnImportLeftUnwrittenAreMendedAtTheNextStart) {
  const QString note = PendingTurnListsNote(ws, QStringLiteral("Andromeda"));
  // Three situations: a list that lacks one of two filed turns, a race with a filed report and no
  // list, and a report in a game that has no note and so must stay unlisted.
  const struct {
    const char* folder;
    QStringList reports;  // filed names, each beginning with its turn
    QStringList listed;
    QStringList mended;
  } races[] = {
      {"Andromeda/Vega/", {QStringLiteral("001-vega.rep"), QStringLiteral("002-vega.rep")}, {QStringLiteral("Turn=001")},
       {QStringLiteral("Turn=001"), QStringLiteral("Turn=002")}},
      {"Andromeda/Lyra/", {QStringLiteral("010-lyra.rep")}, {}, {QStringLiteral("Turn=010")}},
      {"Beta/Orion/", {QStringLiteral("003-orion.rep")}, {}, {}},
  };
  for (const auto& r : races) {
    const QString folder = QString::fromLatin1(r.folder);
    const QString game = folder.section(u'/', 0, 0), race = folder.section(u'/', 1, 1);
    // The turn is taken from the first three characters of the filed name: "002-vega.rep" gives 2.
    for (const QString& name : r.reports)
      dir.Write(folder + name, test::ReportText(race, game, name.left(3).toInt()));
    // Where nothing was listed no file is written, so Lyra begins without a turns file and not
    // with an empty one.
    if (!r.listed.isEmpty()) WriteTurnList(ws, game, race, r.listed);
  }
  // Written for Andromeda alone, which is what sets it apart from Beta at the next start.
  WritePendingTurnListsNote(note);
  // The old session has to be gone before the new one starts, since the mending belongs to the
  // start and not to a running session.
  session.reset();
  Start();
  for (const auto& r : races) {
    SCOPED_TRACE(r.folder);
    const QString folder = QString::fromLatin1(r.folder);
    EXPECT_EQ(ReadTurnList(TurnListFile(ws, folder.section(u'/', 0, 0), folder.section(u'/', 1, 1))), r.mended);
  }
  EXPECT_FALSE(QFileInfo::exists(note));
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

// The import notes a game before its first report of a new turn moves and
// takes the note away once the lists are written.
TEST_F(ImportTest, AnImportThatEndsLeavesNoNote) {
  PutReport(QStringLiteral("vega.rep"), "Vega", 7);
  EXPECT_EQ(Import().Filed(), 1);
  EXPECT_EQ(ReadTurnList(TurnListFile(ws, QStringLiteral("Andromeda"), QStringLiteral("Vega"))),
            QStringList{QStringLiteral("Turn=007")});
  // The turns list is checked before the note: the note may go once the list holds the turn, for a
  // note taken away earlier would leave nothing to mend from.
  EXPECT_FALSE(QFileInfo::exists(PendingTurnListsNote(ws, QStringLiteral("Andromeda"))));
}

// The import works through the lists in the order of their names as
// written; when it says it is done, they are back in the order the player
// sees (letter case aside), not in the import's.
TEST_F(ImportTest, TheListsAreInTheirShownOrderWhenTheImportSaysItIsDone) {
  // Capitals come before small letters in the order as written, which puts "alpha" after "Beta"
  // and "race_10" after "Vega". In the shown order both come first, so the two orders cannot be
  // mistaken for each other.
  NewGameNamed(QStringLiteral("alpha"));
  SelectGame(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("race_10"));
  PutReport(QStringLiteral("vega.rep"), "Vega", 7);
  const auto names = [](const Table& table, const QString& field) {
    QStringList shown;
    for (int row = 0; row < table.Count(); ++row) shown << table.ValueAt(row, field).toString();
    return shown;
  };
  QStringList games, races;
  RunCommand(S(), [&] {
    ImportReports(S(), [&](const QString& message) {
      // The lists are read inside the second showing. Read after the command, they would not tell
      // whether the order was already back at the moment the player was told that the import is
      // done.
      if (message.startsWith(QStringLiteral("Готово"))) {
        games = names(T().games, fields::kGame);
        races = names(T().races, fields::kRace);
      }
      return true;
    });
  });
  EXPECT_EQ(games, (QStringList{QStringLiteral("alpha"), QStringLiteral("Andromeda"), QStringLiteral("Beta")}));
  EXPECT_EQ(races, (QStringList{QStringLiteral("race_10"), QStringLiteral("Vega")}));
}

TEST_F(ImportTest, AnEmptyFolderShowsBothGreetingsAndNothingElse) {
  const ImportResult r = Import();
  EXPECT_TRUE(r.files.isEmpty());
  // Finding nothing is no early end: the second showing follows the first as usual.
  EXPECT_EQ(shownBuffer, (QStringList{QStringLiteral("Привет, сделай что-нибудь ..."), QStringLiteral("Готово! Глянь своим глазом")}));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ImportTest, CancelInTheFirstShowingReadsNothing) {
  PutReport(QStringLiteral("vega.rep"), "Vega", 15);
  ImportResult r;
  // The first showing answers false, so the import is cancelled before it reads a file, and the
  // report must still lie where it was.
  RunCommand(S(), [&] { r = ImportReports(S(), [](const QString&) { return false; }); });
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("vega.rep")});
  // The usual order has to be there after a cancelled import as well.
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
}

TEST_F(ImportTest, AZipOfReportsIsUnpackedAndEveryReportFiled) {
  QFile zip(QStringLiteral(ZUNT_TEST_DATA "/fixtures/reports.zip"));
  ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
  Put(QStringLiteral("mail.zip"), zip.readAll());
  // Answers the question after the archive. It must be set before Import, which unpacks during its
  // first showing.
  dialogs.okCancel = {true};  // after unpacking the archive
  const ImportResult r = Import(true);

  // Unpacking: the hostile entries are named and not written anywhere.
  const QStringList said = dialogs.Said();
  // Both entries are indexed below: the message about the refused entries comes first, then the
  // question.
  ASSERT_GE(said.size(), 2);
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("Message: Из архива \"") + dir(QStringLiteral("!!Import/mail.zip"))));
  // A path leading upwards, an absolute path and a link: three kinds of entry that could reach
  // outside the import folder.
  for (const char* entry : {"../evil.rep", "/abs/evil2.rep", "link.rep"})
    EXPECT_TRUE(said[0].contains(QString::fromLatin1(entry))) << entry;
  EXPECT_EQ(said[1], QStringLiteral("OkCancel(confirmation): После распаковки архива : ") +
                                  dir(QStringLiteral("!!Import/mail.zip")) + QStringLiteral(" - \"нажмите\" Ok. Cancel - прервать"));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!ZIP/mail.zip")));
  EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("../evil.rep")));

  // Import: each report in its race folder under its filed name.
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("vega.rep")), Outcome::Filed);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("GalRep.003")), Outcome::Filed);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("lyra.rep")), Outcome::Filed);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/015-vega.rep")));
  // The race is the one the report names, not one from the list, and a GalRep name is replaced by
  // race and turn: "Gal" and 3 give "003-Gal003.rep".
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Gal/003-Gal003.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Lyra/015-lyra.rep")));
  EXPECT_TRUE(ImportFolder().isEmpty());
  // A race missing from the list brings a message, but the report is filed all the same.
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Раса = \"Gal\" не найдена. Обновите список рас из отчета\n"
                                                    "Файл : \"GalRep.003\"")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Раса = \"Lyra\" не найдена. Обновите список рас из отчета\n"
                                                    "Файл : \"lyra.rep\"")));

  // The known race's report advanced the game and is listed.
  SelectGame(QStringLiteral("Andromeda"));
  EXPECT_EQ(T().games.Integer(QStringLiteral("NUMTURN")), 15);
  EXPECT_EQ(T().games.Date(QStringLiteral("DATETURN")), QDate(2001, 1, 15));
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(S().views.race.reports, QStringList{QStringLiteral("015-vega.rep")});
  EXPECT_EQ(S().views.race.turns, QStringList{QStringLiteral("Turn=015")});
  // Both tables are back in their usual order after a full import.
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
}

// A new player's first import: the report's game is made and its race list
// read from the report when the player says so; each question once.
TEST_F(ImportTest, AnUnknownGameIsMadeByItsReportWhenThePlayerSaysSo) {
  // These names go into the reports as their list of races, from which the new game gets its own.
  const QStringList players{QStringLiteral("Lyra"), QStringLiteral("Orion"), QStringLiteral("Vega")};
  Put(QStringLiteral("nova1.rep"), test::ReportText(QStringLiteral("Vega"), QStringLiteral("Nova"), 3, {}, players));
  Put(QStringLiteral("nova2.rep"), test::ReportText(QStringLiteral("Lyra"), QStringLiteral("Nova"), 3, {}, players));
  // The first yes makes the game, the second reads its races from the report.
  dialogs.yesNo = {true, true};
  ImportResult r = Import();
  EXPECT_EQ(r.Filed(), 2);
  const QStringList offers = dialogs.shown.filter(QRegularExpression(QStringLiteral("^YesNo")));
  ASSERT_EQ(offers.size(), 2) << dialogs.shown.join(u'\n').toStdString();
  // The comparison stops before the digit of the file name, so it does not matter which of the two
  // reports raises the question.
  EXPECT_TRUE(offers[0].startsWith(
      QStringLiteral("YesNo(confirmation): Игры \"Nova\" нет в списке. Создать ее по отчету \"nova")));
  EXPECT_TRUE(offers[1].startsWith(
      QStringLiteral("YesNo(confirmation): В игре \"Nova\" нет рас. Прочитать список рас из отчета \"nova")));
  // Lyra is known too when her report is filed, because the whole race list was read from the
  // first report.
  EXPECT_TRUE(dialogs.shown.filter(QStringLiteral("не найдена")).isEmpty()) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(CountRows(QStringLiteral("games"), QStringLiteral("WHERE GAME = ?"), {QStringLiteral("Nova")}), 1);
  EXPECT_EQ(CountRows(QStringLiteral("races"), QStringLiteral("WHERE GAME = ?"), {QStringLiteral("Nova")}), 3);
  EXPECT_TRUE(QFile::exists(ws.GameSettingsFile(QStringLiteral("Nova"))));

  // Declined: asked once for the game, both reports stay with the message.
  ClearShown();
  PutReport(QStringLiteral("ghost1.rep"), "Vega", 1, "Ghost");
  PutReport(QStringLiteral("ghost2.rep"), "Vega", 2, "Ghost");
  // A single answer for two reports: a refusal holds for the game during the whole import, so the
  // second report must not ask again.
  dialogs.yesNo = {false};
  r = Import();
  EXPECT_EQ(r.Filed(), 0);
  EXPECT_EQ(dialogs.shown.filter(QRegularExpression(QStringLiteral("^YesNo"))).size(), 1);
  // The question comes once, but the message comes for each of the two files.
  EXPECT_EQ(dialogs.shown.filter(QStringLiteral("Такая игра = \"Ghost\" не найдена !")).size(), 2);
  EXPECT_EQ(ImportFolder(), (QStringList{QStringLiteral("ghost1.rep"), QStringLiteral("ghost2.rep")}));
}

// Four files with four reasons to stay: a letter, a report of an unknown game, a race name that
// cannot be a folder, and an empty file.
TEST_F(ImportTest, FilesThatCannotBeFiledStayWithTheirMessages) {
  Put(QStringLiteral("letter.txt"), "Hello, this is not a report\r\n");
  PutReport(QStringLiteral("other.rep"), "Vega", 3, "Unknown");
  PutReport(QStringLiteral("bad.rep"), "Bad:Name", 3);
  Put(QStringLiteral("empty.rep"), "");
  // Used for the game "Unknown". The letter has an empty game name, for which no game is offered.
  dialogs.yesNo = {false};
  const ImportResult r = Import();
  // A letter has a first line that names no game, so its game counts as unknown. The empty file
  // has no line at all and is not readable, the same difference as between true and false from
  // IdentifyReportFile.
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("letter.txt")), Outcome::UnknownGame);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("other.rep")), Outcome::UnknownGame);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("bad.rep")), Outcome::BadName);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("empty.rep")), Outcome::NotReadable);
  // Each message names the file it is about, also where the text alone would not.
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Такая игра = \"\" не найдена !\nФайл : \"letter.txt\"")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Такая игра = \"Unknown\" не найдена !\nФайл : \"other.rep\"")));
  // The colon makes the race name unfit for a folder; the message quotes the name and gives the
  // rule.
  EXPECT_TRUE(dialogs.shown.contains(
      QStringLiteral("Message: Отчет оставлен в \"!!Import\" : ") +
      QStringLiteral("Имя \"Bad:Name\" не годится для имени каталога или файла (пустое, \".\", \"..\", длиннее 255 байт или содержит / \\ : или управляющие символы)\n"
                     "Файл : \"bad.rep\"")));
  EXPECT_EQ(ImportFolder().size(), 4);
  // The name is refused before a folder is made for it.
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Bad:Name")));
}

TEST_F(ImportTest, AnExistingTargetIsReplacedOnlyWhenTheAnswerIsYes) {
  dir.Write(QStringLiteral("Andromeda/Vega/015-a.rep"), "old");
  dir.Write(QStringLiteral("Andromeda/Vega/015-b.rep"), "old");
  PutReport(QStringLiteral("a.rep"), "Vega", 15);
  PutReport(QStringLiteral("b.rep"), "Vega", 15);
  dialogs.yesNoCancel = {Dialogs::Answer::Yes, Dialogs::Answer::No};
  if (QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files, QDir::NoSort).first() == QStringLiteral("b.rep"))
    dialogs.yesNoCancel = {Dialogs::Answer::No, Dialogs::Answer::Yes};
  const ImportResult r = Import();
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("a.rep")), Outcome::Filed);
  // No leaves both sides alone: the old file stays in the race folder and the new report in the
  // import folder.
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("b.rep")), Outcome::Declined);
  EXPECT_NE(dir.Read(QStringLiteral("Andromeda/Vega/015-a.rep")), QByteArray("old"));
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/015-b.rep")), QByteArray("old"));
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("b.rep")});
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("YesNoCancel(confirmation): Такой файл уже есть : \"") +
                                     dir(QStringLiteral("Andromeda/Vega/015-a.rep")) + QStringLiteral("\" - перенести ?")));
}

TEST_F(ImportTest, CancelAtTheOverwriteQuestionEndsTheImportAndRestoresTheOrders) {
  dir.Write(QStringLiteral("Andromeda/Vega/015-a.rep"), "old");
  PutReport(QStringLiteral("a.rep"), "Vega", 15);
  dialogs.yesNoCancel = {Dialogs::Answer::Cancel};
  const ImportResult r = Import();
  // Unlike No, which passes over one file, Cancel ends the import, so the second showing does not
  // come and one message is all that was shown.
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(shownBuffer.size(), 1);
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("a.rep")});
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
}

// Reports enough for the heads to be read on worker threads are filed in
// the order of their names without regard to case, and a Cancel among them
// leaves the ones after it in the import folder, untouched.
TEST_F(ImportTest, ManyReportsAreFiledInNameOrderAndACancelAmongThemStopsThere) {
  constexpr int kReports = 60, kCancelled = 41;
  QStringList expected;
  for (int turn = 1; turn <= kReports; ++turn) {
    // Odd turns get a small "r", even ones a capital: r01, R02, r03. A case-sensitive order would
    // put the capitals first and not match the expected list.
    const QString name = (turn % 2 ? QStringLiteral("r") : QStringLiteral("R")) +
                         QStringLiteral("%1.rep").arg(turn, 2, 10, QChar(u'0'));
    PutReport(name, "Vega", turn);
    expected << name;
  }
  // Only the report of turn 41 finds its target taken ("041-r41.rep"), so the one Cancel is used
  // there and nowhere earlier.
  dir.Write(QStringLiteral("Andromeda/Vega/0%1-%2").arg(kCancelled).arg(expected[kCancelled - 1]), "old");
  dialogs.yesNoCancel = {Dialogs::Answer::Cancel};
  const ImportResult r = Import();
  EXPECT_TRUE(r.cancelled);
  QStringList order;
  for (const ImportedFile& f : r.files) order << f.file;
  EXPECT_EQ(order, expected);
  // The index starts at 0 and the turn at 1, so indexes 0 to 39 are filed. The report at which
  // Cancel was chosen counts as not reached, like those after it.
  for (int i = 0; i < kReports; ++i)
    EXPECT_EQ(r.files[i].outcome, i + 1 < kCancelled ? Outcome::Filed : Outcome::NotReached) << i;
  // 60 - 41 + 1 = 20 files stay: the one asked about and the 19 after it.
  EXPECT_EQ(ImportFolder().size(), kReports - kCancelled + 1);
  EXPECT_EQ(dir.Read(QStringLiteral("!!Import/") + expected.last()),
            test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), kReports));
}

TEST_F(ImportTest, AnMskReportOfATakenNameBecomesTheNextIntermediate) {
  // The name that "GalRep.015" would get from race and turn, taken by a different report.
  dir.Write(QStringLiteral("Andromeda/Vega/015-Vega015.rep"), "earlier");
  PutReport(QStringLiteral("GalRep.015"), "Vega", 15);
  dialogs.okCancel = {true};
  const ImportResult r = Import();
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("GalRep.015")), Outcome::Filed);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/015-Vega015-1.rep")));
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/015-Vega015.rep")), QByteArray("earlier"));
  // The next free name was chosen, so there is nothing to overwrite and the general question about
  // existing files must not follow.
  for (const QString& line : dialogs.shown) EXPECT_FALSE(line.startsWith(QStringLiteral("YesNoCancel"))) << line.toStdString();
}

TEST_F(ImportTest, ManyReportsShowProgressAndReportsWithLfEndsAreFiled) {
  for (int turn = 1; turn <= 7; ++turn) {
    QByteArray text = test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), turn);
    // Turns the CR LF ends into bare LF, as a mail program may save them; the identification line
    // must still be found.
    text.replace("\r\n", "\n");
    Put(QStringLiteral("t%1.rep").arg(turn), text);
  }
  const ImportResult r = Import();
  EXPECT_EQ(r.files.size(), 7);
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Progress: Импорт Отчетов (7)")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Progress done: 7")));
  EXPECT_EQ(QDir(dir(QStringLiteral("Andromeda/Vega"))).entryList({QStringLiteral("*.rep")}, QDir::Files).size(), 7);
  SelectGame(QStringLiteral("Andromeda"));
  // The game stands at the highest of the filed turns 1 to 7.
  EXPECT_EQ(T().games.Integer(QStringLiteral("NUMTURN")), 7);
}

TEST_F(ImportTest, AReportLeavesTheImportFolderOnlyWhenItsCopyIsComplete) {
  dir.Write(QStringLiteral("Andromeda/Vega/015-a.rep"), "read-only old copy");
  // Makes the old copy read-only for its owner, so replacing it fails although the player agrees
  // to it below.
  QFile::setPermissions(dir(QStringLiteral("Andromeda/Vega/015-a.rep")), QFileDevice::ReadOwner);
  PutReport(QStringLiteral("a.rep"), "Vega", 15);
  dialogs.yesNoCancel = {Dialogs::Answer::Yes};
  Import();
  EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("ErrorBox: ")));
  // The failed filing must not cost the report: it is still in the import folder.
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("a.rep")});
  // The order of the table is restored after an error too, not just after a normal end.
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
}

TEST_F(ImportTest, EveryCorpusReportOfATurnIsFiled) {
  const QString turn = QStringLiteral(ZUNT_CORPUS "/Andromeda/turn004/");
  for (const QString& name : QDir(turn).entryList(QDir::Files)) {
    QFile f(turn + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Put(name, f.readAll());
  }
  // This report has a server bulletin above its identification line, so without the setting for
  // bulletins it is refused while the reports of the turn are filed.
  QFile bulletin(QStringLiteral(ZUNT_CORPUS "/as-written/Draco-turn003.rep"));
  ASSERT_TRUE(bulletin.open(QIODevice::ReadOnly));
  Put(QStringLiteral("Draco-turn003.rep"), bulletin.readAll());
  const ImportResult r = Import();
  int filed = 0;
  // Adds 1 for each filed outcome, as a true comparison counts as 1.
  for (const ImportedFile& f : r.files) filed += f.outcome == Outcome::Filed;
  EXPECT_EQ(filed, 7);
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("Draco-turn003.rep")});
  // Draco is not in the list of races, yet its folder is made and its report filed there.
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Draco/004-Draco.rep")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Такая игра = \"\" не найдена !") + kBulletinHint +
                                     QStringLiteral("\nФайл : \"Draco-turn003.rep\"")));
}

// A report refused because its first line is no identification line says
// so; when one follows further down, after a bulletin, the message also
// names it and the box that finds it. Nothing is filed.
TEST_F(ImportTest, ARefusedReportWithItsLineAfterABulletinNamesTheBox) {
  QFile bulletin(QStringLiteral(ZUNT_CORPUS "/as-written/Draco-turn003.rep"));
  ASSERT_TRUE(bulletin.open(QIODevice::ReadOnly));
  const QByteArray mailed = bulletin.readAll();
  // An empty hint means that the refusal must stand alone, without the advice about the bulletin
  // setting.
  struct Case {
    const char* name;
    QByteArray text;
    QString hint;
  } cases[] = {
      {"mailed.rep", mailed, kBulletinHint},
      // Saved in UTF-8, with a Cyrillic bulletin: read as the import reads it.
      {"utf8.rep", QStringLiteral("Бюллетень сервера\n\n").toUtf8() + mailed, kBulletinHint},
      {"letter.txt", "Hello, this is not a report\r\nDraco wrote:\r\n", {}},
      // Its identification line names no game: the box would not help.
      {"half.rep", "Bulletins\r\n\r\nDraco Report for Galaxy PLUS\r\n", {}},
  };
  for (const Case& c : cases) {
    ClearShown();
    const QString name = QString::fromLatin1(c.name);
    Put(name, c.text);
    const ImportResult r = Import();
    EXPECT_EQ(OutcomeOf(r, name), Outcome::UnknownGame) << c.name;
    // The whole list of dialogs is compared, so neither a second message nor an offer to make a
    // game with an empty name may appear.
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Такая игра = \"\" не найдена !") + c.hint +
                                         QStringLiteral("\nФайл : \"") + name + u'"'})
        << c.name;
    EXPECT_EQ(dir.Read(QStringLiteral("!!Import/") + name), c.text) << c.name;
    // The refused file would otherwise still be there for the next case and add a message of its
    // own.
    ASSERT_TRUE(QFile::remove(dir(QStringLiteral("!!Import/") + name)));
  }
}

// With the setting, a report as the server mailed it is identified after
// its bulletin and filed whole.
TEST_F(ImportTest, WithBulletinsSkippedAReportAsMailedIsFiledWhole) {
  // Set on the session before the import runs, as the box on the settings page would do.
  S().options.skipBulletins = true;
  AddRace(QStringLiteral("Draco"));
  QFile bulletin(QStringLiteral(ZUNT_CORPUS "/as-written/Draco-turn003.rep"));
  ASSERT_TRUE(bulletin.open(QIODevice::ReadOnly));
  const QByteArray mailed = bulletin.readAll();
  Put(QStringLiteral("Draco-turn003.rep"), mailed);
  SelectGame(QStringLiteral("Andromeda"));
  const ImportResult r = Import();
  EXPECT_EQ(r.Filed(), 1) << dialogs.shown.join(u'\n').toStdString();
  // Skipping concerns the search for the line alone. The filed bytes are those that were mailed,
  // bulletin included.
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Draco/003-Draco-turn003.rep")), mailed);
}

// A report saved under another name ("lupus1.txt" by a mail program) is
// filed as ".rep", so the report list shows it.
TEST_F(ImportTest, AReportUnderAnotherExtensionIsFiledAsRepAndListed) {
  // Four kinds of name: a foreign extension, none at all, the right one in capitals, which is kept
  // as written, and a GalRep name, which is replaced by race and turn.
  PutReport(QStringLiteral("lupus1.txt"), "Vega", 1);
  PutReport(QStringLiteral("vega2"), "Vega", 2);
  PutReport(QStringLiteral("VEGA3.REP"), "Vega", 3);
  PutReport(QStringLiteral("GalRep.txt"), "Vega", 4);
  const ImportResult r = Import();
  EXPECT_EQ(r.Filed(), 4) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(ReportFiles(dir(QStringLiteral("Andromeda/Vega/"))),
            (QStringList{QStringLiteral("001-lupus1.rep"), QStringLiteral("002-vega2.rep"), QStringLiteral("003-VEGA3.REP"),
                         QStringLiteral("004-Vega004.rep")}));
  EXPECT_TRUE(ImportFolder().isEmpty());
}

// A report written in UTF-8 (a Cyrillic race name) is filed under that name,
// in Windows-1251 like every report; one with a character Windows-1251
// lacks stays in "!!Import", unchanged, with a message naming the character.
TEST_F(ImportTest, AReportInUtf8IsFiledInWindows1251OrLeftNamingTheCharacter) {
  QFile corpus(QStringLiteral(ZUNT_CORPUS "/Andromeda/turn004/Draco.rep"));
  ASSERT_TRUE(corpus.open(QIODevice::ReadOnly));
  const QString draco = DecodeCp1251(corpus.readAll());
  // If the corpus text lacked this line, the replacements below would change nothing and the test
  // would prove nothing.
  ASSERT_TRUE(draco.contains(QLatin1String("Draco Report for Galaxy PLUS")));
  // Works on a copy, because QString's replace changes the string it is called on and the other
  // cases need the text as it was.
  const auto as = [&](const QString& race) { return QString(draco).replace(QStringLiteral("Draco"), race); };
  const QString dragon = as(QStringLiteral("Дракон"));
  // The filed bytes for the text with a byte order mark are the same as without it, so the mark
  // must be dropped. The rocket lies above U+FFFF and takes two QChars, and the message must still
  // give it as one character with its full code, U+1F680.
  const struct {
    const char* file;
    QByteArray bytes;
    const char* filed;  // in Andromeda/Дракон/, or left when empty
    QByteArray filedBytes;
    QString missing;
  } cases[] = {
      {"utf8.rep", dragon.toUtf8(), "004-utf8.rep", EncodeCp1251(dragon), {}},
      {"bom.txt", "\xEF\xBB\xBF" + dragon.toUtf8(), "004-bom.rep", EncodeCp1251(dragon), {}},
      {"cp1251.rep", EncodeCp1251(dragon), "004-cp1251.rep", EncodeCp1251(dragon), {}},
      {"star.rep", as(QStringLiteral("Дракон★")).toUtf8(), "", {}, QStringLiteral("★ (U+2605)")},
      {"rocket.rep", (dragon + QStringLiteral("\r\n🚀\r\n")).toUtf8(), "", {}, QStringLiteral("🚀 (U+1F680)")},
  };
  // The files go through one import together, so a report that cannot be encoded must not stop
  // those that can.
  for (const auto& c : cases) Put(QString::fromLatin1(c.file), c.bytes);
  const ImportResult r = Import();
  QStringList left;
  for (const auto& c : cases) {
    const QString file = QString::fromLatin1(c.file);
    // An empty filed name marks a report that has to stay behind.
    if (*c.filed) {
      EXPECT_EQ(OutcomeOf(r, file), Outcome::Filed) << c.file;
      EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Дракон/") + QString::fromLatin1(c.filed)), c.filedBytes) << c.file;
      continue;
    }
    left << file;
    EXPECT_EQ(OutcomeOf(r, file), Outcome::Unencodable) << c.file;
    // The report that stays is compared byte for byte: a failed conversion must leave no trace in
    // it.
    EXPECT_EQ(dir.Read(QStringLiteral("!!Import/") + file), c.bytes) << c.file;
    // Splits "★ (U+2605)" at the space into the character and its code, which stand apart in the
    // message.
    const QStringList character = c.missing.split(u' ');
    EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Отчет оставлен в \"!!Import\" : в нем знак «%1» %2, "
                                                      "которого нет в кодировке Windows-1251\nФайл : \"%3\"")
                                           .arg(character[0], character[1], file)))
        << c.file << "\n" << dialogs.shown.join(u'\n').toStdString();
  }
  // The cases have star before rocket, while the folder listing is sorted by name.
  left.sort();
  EXPECT_EQ(ImportFolder(), left);
  // No folder under a name read in the wrong code page.
  QStringList races = QDir(dir(QStringLiteral("Andromeda"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Leaves out the folder of the set-up's race and those whose names begin with "!". What remains
  // was made by this import.
  races.removeIf([](const QString& name) { return name == QLatin1String("Vega") || name.startsWith(u'!'); });
  // One folder for the UTF-8 and the Windows-1251 reports shows that the race name was read alike
  // from both.
  EXPECT_EQ(races, QStringList{QStringLiteral("Дракон")});
}

// Every filed report's turn is in its race's turns file, in whatever order
// the folder lists them, also for a race not in the list yet; a report
// without a turn adds none.
TEST_F(ImportTest, EveryFiledTurnIsInTheTurnsListAndItsFile) {
  // Given out of order, so the sorted list below cannot come from the order of creation.
  for (int turn : {3, 1, 2}) PutReport(QStringLiteral("vega%1.rep").arg(turn), "Vega", turn);
  PutReport(QStringLiteral("lyra.rep"), "Lyra", 2);
  // The line stops after the game. With no turn there is no number to put before the name, so the
  // file keeps its own, and no entry goes into the turns list.
  Put(QStringLiteral("noturn.rep"), "Vega Report for Galaxy PLUS Andromeda\r\n");
  const ImportResult r = Import();
  // Three of Vega's, one of Lyra's and the one without a turn, which counts as filed like the
  // others.
  EXPECT_EQ(r.Filed(), 5);
  const QStringList vega{QStringLiteral("Turn=001"), QStringLiteral("Turn=002"), QStringLiteral("Turn=003")};
  EXPECT_EQ(ReadTurnList(dir(QStringLiteral("Andromeda/Vega/!!SYS/ListTurn.txt"))), vega);
  // Lyra is not in the list of races; her turns file is written nevertheless.
  EXPECT_EQ(ReadTurnList(dir(QStringLiteral("Andromeda/Lyra/!!SYS/ListTurn.txt"))), QStringList{QStringLiteral("Turn=002")});
  SelectGame(QStringLiteral("Andromeda"));
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(S().views.race.turns, vega);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/noturn.rep")));
}

// A report copied into its race folder whose source cannot be removed is
// not counted as filed: the player is told, and it counts as left.
TEST_F(ImportTest, ASourceThatCannotBeRemovedIsToldAndCountsAsLeft) {
  PutReport(QStringLiteral("vega.rep"), "Vega", 15);
  // Kept alive to the end of the test, so that the file stays unremovable during the import and
  // the checks.
  test::Unremovable stuck(dir(QStringLiteral("!!Import/vega.rep")));
  if (!stuck.ok()) GTEST_SKIP() << "no way here to make a file unremovable";
  const ImportResult r = Import();
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("vega.rep")), Outcome::NotRemoved);
  EXPECT_EQ(r.Filed(), 0);
  // The report is now in both places. Counting it as filed would hide that the next import will
  // meet it again.
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/015-vega.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/vega.rep")));
  ASSERT_FALSE(dialogs.shown.isEmpty());
  // The message gives the target first, so the player knows that the report did arrive; the reason
  // from the system follows and is not compared.
  EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Message: Отчет разложен в \"") +
                                          dir(QStringLiteral("Andromeda/Vega/015-vega.rep")) +
                                          QStringLiteral("\", но не удален из \"!!Import\" : ")))
      << dialogs.shown[0].toStdString();
  EXPECT_TRUE(dialogs.shown[0].endsWith(QStringLiteral("\nФайл : \"vega.rep\"")));
}

// Without a player: a server-MSK report of a taken name goes under the next
// free name, unless the very same report is filed there already.
TEST_F(ImportTest, WithoutQuestionsAnMskReportTakesTheNextFreeNameUnlessItIsFiledAlready) {
  // The two texts differ by one added line, so they are different reports of the same race and
  // turn and want the same filed name.
  const QByteArray first = test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 15);
  const QByteArray second = first + "more\r\n";
  dir.Write(QStringLiteral("Andromeda/Vega/015-Vega015.rep"), first);
  Put(QStringLiteral("GalRep.015"), second);
  ImportResult r;
  const auto consoleImport = [&] {
    RunCommand(S(), [&] {
      // The console's set of questions takes the place of the player's, and both showings are
      // answered with OK at once, so nothing waits for a person.
      r = ImportReports(S(), [](const QString&) { return true; }, ConsoleImportQuestions(dialogs, false));
    });
  };
  consoleImport();
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("GalRep.015")), Outcome::Filed);
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/015-Vega015-1.rep")), second);
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/015-Vega015.rep")), first);

  ClearShown();
  Put(QStringLiteral("GalRep.015"), second);  // the same mail once more
  consoleImport();
  // The match is with the file under "-1", not with the first name. The comparison must therefore
  // go on past a taken name whose file differs, or the same mail would be filed once more as "-2".
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("GalRep.015")), Outcome::Declined);
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Vega/015-Vega015-2.rep")));
  // A report declined in this way stays in the import folder; it is not deleted as a duplicate.
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/GalRep.015")));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Такой отчет уже разложен : \"") +
                                       dir(QStringLiteral("Andromeda/Vega/015-Vega015-1.rep")) +
                                       QStringLiteral("\"\nФайл : \"GalRep.015\"")});
}

// A full disk in the race folder (a report copied to another disk): the
// import ends with the file and the reason, the report that did not fit
// stays where it was, nothing truncated is filed, and the reports filed
// before it are whole.
TEST_F(ImportTest, AFullDiskEndsTheImportAndLosesNoReport) {
  // A disk of 1 MiB. Making one needs rights that an ordinary user may lack, so the test is
  // skipped without them.
  const test::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "a small disk needs root";
  // 400 KiB in each report: two fit on the disk of 1024 KiB, while three would need over 1200 KiB.
  const QByteArray padding(400 * 1024, 'x');
  auto big = [&](int turn) { return test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), turn) + padding; };
  const QString raceFolder = dir(QStringLiteral("Andromeda/Vega"));
  // The link can only be made when its name is free, so the folder from the set-up goes first.
  // With the link, import folder and race folder lie on different disks and a report has to be
  // copied.
  QDir(raceFolder).removeRecursively();
  ASSERT_TRUE(QFile::link(disk.path(), raceFolder));
  for (int turn : {1, 2, 3}) Put(QStringLiteral("t%1.rep").arg(turn), big(turn));
  Import();

  const QStringList said = dialogs.Said();
  ASSERT_FALSE(said.isEmpty());
  EXPECT_TRUE(said.last().startsWith(QStringLiteral("ErrorBox: Ошибка записи файла : \"") + raceFolder + u'/'))
      << said.last().toStdString();
  // The system's reason, that there is no space on the disk, ends the message after the name of
  // the file.
  EXPECT_TRUE(said.last().endsWith(QStringLiteral("\nНет места на диске"))) << said.last().toStdString();
  // Every report is either whole in the race folder or still in the import folder.
  const QStringList filed = QDir(raceFolder).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : filed)
    EXPECT_EQ(QFileInfo(raceFolder + u'/' + name).size(), big(1).size()) << name.toStdString();
  // Three in total means that no report is lost and none lies in both folders.
  EXPECT_EQ(filed.size() + ImportFolder().size(), 3) << filed.join(u' ').toStdString();
  EXPECT_FALSE(ImportFolder().isEmpty());
  for (const QString& name : filed) EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
  // Removes the link itself, not what it leads to, before the small disk goes away.
  QFile::remove(raceFolder);
}

// On one disk a report is moved, not written again: a file-size limit far
// below its size does not stop it, and the filed file is the very file.
TEST_F(ImportTest, OnOneDiskAReportIsMovedNotWrittenAgain) {
  const QByteArray big = test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 4) + QByteArray(400 * 1024, 'x');
  Put(QStringLiteral("t4.rep"), big);
  const auto inode = [](const QString& path) {
    struct stat st {};
    // Follows the path to the file's inode number, which stays the same when a file is renamed on
    // one disk and is another for a copy made beside it.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_ino;
  };
  const ino_t before = inode(dir(QStringLiteral("!!Import/t4.rep")));
  ImportResult r;
  {
    // Any attempt to write the report of over 400 KiB anew would break this limit of 256 KiB,
    // while a rename writes none of its bytes. The inner block lifts the limit before the checks.
    test::FileSizeLimit limit(256 * 1024);
    r = Import();
  }
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("t4.rep")), Outcome::Filed);
  // The same inode before and after: the file was renamed.
  EXPECT_EQ(inode(dir(QStringLiteral("Andromeda/Vega/004-t4.rep"))), before);
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/004-t4.rep")), big);
  EXPECT_TRUE(ImportFolder().isEmpty());
}

// A report whose filed name would be too long for the disk stays with a
// message; the reports after it are filed.
TEST_F(ImportTest, ANameTooLongToFileBlocksNoOtherReport) {
  // 248 letters and ".rep" make 252 bytes, which the disk takes. With "015-" before it the filed
  // name has 256, one more than the limit of 255.
  const QString longName = QString(248, u'v') + QStringLiteral(".rep");
  PutReport(longName, "Vega", 15);
  PutReport(QStringLiteral(".hidden.rep"), "Vega", 16);
  PutReport(QStringLiteral("vega.rep"), "Vega", 17);
  // Looks like a remnant of a killed write. It must be neither imported nor removed, so it turns
  // up again in the last check.
  dir.Write(QStringLiteral("!!Import/.zunt-XyZ789.part"), "half a report");
  const ImportResult r = Import();
  EXPECT_EQ(OutcomeOf(r, longName), Outcome::BadName);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral(".hidden.rep")), Outcome::Filed);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("vega.rep")), Outcome::Filed);
  EXPECT_TRUE(dialogs.Said().contains(QStringLiteral("Message: Отчет оставлен в \"!!Import\" : Имя \"015-") + longName +
                                      QStringLiteral("\" не годится для имени каталога или файла (пустое, \".\", \"..\", длиннее 255 байт "
                                                     "или содержит / \\ : или управляющие символы)\nФайл : \"") +
                                      longName + u'"'));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/016-.hidden.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/017-vega.rep")));
  // Lists hidden files too: what is left is the remnant and the report with the long name, and
  // ".hidden.rep" has gone.
  EXPECT_EQ(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral(".zunt-XyZ789.part"), longName}));
}

// The end state of a mixed batch, as it was when each filed report
// refreshed the views on its own: filed names, each game's turn and date,
// the turn entries, the lists shown and the cursors, and the messages.
TEST_F(ImportTest, AMixedBatchEndsAsBefore) {
  SelectGame(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Draco"));
  AddRace(QStringLiteral("Lupus"));
  SelectGame(QStringLiteral("Beta"));
  AddRace(QStringLiteral("Orion"));
  ClearShown();
  // The turns are put in out of order, and the prefix keeps the files of one race apart, since the
  // folders use the same names.
  for (const char* turn : {"turn002", "turn005", "turn003"}) {
    const QString folder = QStringLiteral(ZUNT_CORPUS "/Andromeda/") + QString::fromLatin1(turn) + u'/';
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
      QFile f(folder + name);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      Put(QString::fromLatin1(turn) + u'-' + name, f.readAll());
    }
  }
  Put(QStringLiteral("orion.rep"), test::ReportText(QStringLiteral("Orion"), QStringLiteral("Beta"), 7, QStringLiteral("Tue Feb 20 10:00:00 2001")));
  // Older than the other two Orion reports. Filing it must not set Beta back from turn 8 or change
  // the date that belongs to that turn.
  Put(QStringLiteral("orion-old.rep"), test::ReportText(QStringLiteral("Orion"), QStringLiteral("Beta"), 6, QStringLiteral("Tue Feb 13 10:00:00 2001")));
  Put(QStringLiteral("GalRep.008"), test::ReportText(QStringLiteral("Orion"), QStringLiteral("Beta"), 8, QStringLiteral("Tue Feb 27 10:00:00 2001")));
  // Turn 9 is the highest for Beta, but Lyra is not in its list of races. The report is filed and
  // listed, while the game stays at turn 8.
  Put(QStringLiteral("lyra.rep"), test::ReportText(QStringLiteral("Lyra"), QStringLiteral("Beta"), 9));
  Put(QStringLiteral("stray.rep"), test::ReportText(QStringLiteral("Vega"), QStringLiteral("Gamma"), 1));
  Put(QStringLiteral("letter.txt"), "not a report\r\n");
  // The offer to make the unknown game is declined: the end state is that
  // of the import without it.
  dialogs.yesNo = {false};
  const ImportResult r = Import();

  // Everything worth comparing is gathered as lines of one text, so a difference shows in its
  // surroundings.
  QStringList state;
  for (const QString& game : {QStringLiteral("Andromeda"), QStringLiteral("Beta")}) {
    // Read from the store itself and not through the tables, whose current row the end of the
    // import has moved.
    QSqlQuery q = S().store->Run(QStringLiteral("SELECT NUMTURN, DATETURN FROM games WHERE GAME = ?"), {game});
    ASSERT_TRUE(q.next());
    state << game + QStringLiteral(" turn ") + q.value(0).toString() + QStringLiteral(" date ") + q.value(1).toString();
  }
  // Hidden files are included, so a leftover temporary file or note would appear as an extra line.
  QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  QStringList filed;
  while (files.hasNext()) {
    // The folder's path ends with a slash, so the rest begins directly with "Andromeda/" or
    // "!!Import/".
    const QString path = files.next().mid(dir.path().size());
    if (path.startsWith(QLatin1String("Andromeda/")) || path.startsWith(QLatin1String("Beta/")) ||
        path.startsWith(QLatin1String("!!Import/")))
      filed << path + (path.endsWith(QLatin1String("ListTurn.txt")) ? u' ' + dir.Read(path).replace("\r\n", " ") : QByteArray());
  }
  // The order in which the iterator meets the files is not fixed, so they are sorted before the
  // comparison.
  filed.sort();
  state << filed;
  state << QStringLiteral("filed %1 of %2").arg(r.Filed()).arg(r.files.size());
  QStringList said = dialogs.Said();
  // The offer is checked apart and then taken out of the messages, so the expected text below has
  // plain messages only.
  const QStringList offers = said.filter(QRegularExpression(QStringLiteral("^YesNo")));
  EXPECT_EQ(offers, QStringList{QStringLiteral(
                        "YesNo(confirmation): Игры \"Gamma\" нет в списке. Создать ее по отчету \"stray.rep\" ?")});
  said.removeIf([](const QString& line) { return line.startsWith(QLatin1String("YesNo")); });
  // Sorted, so the expected text says which messages came and how many times, not in what order.
  said.sort();
  state << said;
  // Blanks at line ends count here. Andromeda's line ends after "date " because its date is empty,
  // and each turns list ends with the blank that replaced its last line end. Of the 30 files, 24
  // from the corpus and 4 of Beta are filed, and "letter.txt" and "stray.rep" stay.
  const QString expected = QStringLiteral(R"(Andromeda turn 5 date 
Beta turn 8 date 2001-02-27
!!Import/letter.txt
!!Import/stray.rep
Andromeda/Andromeda.ini
Andromeda/Aquila/!!SYS/ListTurn.txt Turn=002 Turn=003 Turn=005 
Andromeda/Aquila/002-turn002-Aquila.rep
Andromeda/Aquila/003-turn003-Aquila.rep
Andromeda/Aquila/005-turn005-Aquila.rep
Andromeda/Corvus/!!SYS/ListTurn.txt Turn=002 Turn=003 Turn=005 
Andromeda/Corvus/002-turn002-Corvus.rep
Andromeda/Corvus/003-turn003-Corvus.rep
Andromeda/Corvus/005-turn005-Corvus.rep
Andromeda/Cygnus/!!SYS/ListTurn.txt Turn=002 
Andromeda/Cygnus/002-turn002-Cygnus.rep
Andromeda/Draco/!!SYS/ListTurn.txt Turn=002 Turn=003 Turn=005 
Andromeda/Draco/002-turn002-Draco.rep
Andromeda/Draco/003-turn003-Draco.rep
Andromeda/Draco/005-turn005-Draco.rep
Andromeda/Imperium_Romanum/!!SYS/ListTurn.txt Turn=002 Turn=003 Turn=005 
Andromeda/Imperium_Romanum/002-turn002-Imperium_Romanum.rep
Andromeda/Imperium_Romanum/003-turn003-Imperium_Romanum.rep
Andromeda/Imperium_Romanum/005-turn005-Imperium_Romanum.rep
Andromeda/Lupus/!!SYS/ListTurn.txt Turn=002 Turn=003 Turn=005 
Andromeda/Lupus/002-turn002-Lupus.rep
Andromeda/Lupus/003-turn003-Lupus.rep
Andromeda/Lupus/005-turn005-Lupus.rep
Andromeda/Orion/!!SYS/ListTurn.txt Turn=002 Turn=003 
Andromeda/Orion/002-turn002-Orion.rep
Andromeda/Orion/003-turn003-Orion.rep
Andromeda/Vulpecula/!!SYS/ListTurn.txt Turn=002 Turn=003 Turn=005 
Andromeda/Vulpecula/002-turn002-Vulpecula.rep
Andromeda/Vulpecula/003-turn003-Vulpecula.rep
Andromeda/Vulpecula/005-turn005-Vulpecula.rep
Andromeda/Zorgons/!!SYS/ListTurn.txt Turn=002 Turn=003 Turn=005 
Andromeda/Zorgons/002-turn002-Zorgons.rep
Andromeda/Zorgons/003-turn003-Zorgons.rep
Andromeda/Zorgons/005-turn005-Zorgons.rep
Beta/Beta.ini
Beta/Lyra/!!SYS/ListTurn.txt Turn=009 
Beta/Lyra/009-lyra.rep
Beta/Orion/!!SYS/ListTurn.txt Turn=006 Turn=007 Turn=008 
Beta/Orion/006-orion-old.rep
Beta/Orion/007-orion.rep
Beta/Orion/008-Orion008.rep
filed 28 of 30
Message: Раса = "Aquila" не найдена. Обновите список рас из отчета
Файл : "turn002-Aquila.rep"
Message: Раса = "Aquila" не найдена. Обновите список рас из отчета
Файл : "turn003-Aquila.rep"
Message: Раса = "Aquila" не найдена. Обновите список рас из отчета
Файл : "turn005-Aquila.rep"
Message: Раса = "Corvus" не найдена. Обновите список рас из отчета
Файл : "turn002-Corvus.rep"
Message: Раса = "Corvus" не найдена. Обновите список рас из отчета
Файл : "turn003-Corvus.rep"
Message: Раса = "Corvus" не найдена. Обновите список рас из отчета
Файл : "turn005-Corvus.rep"
Message: Раса = "Cygnus" не найдена. Обновите список рас из отчета
Файл : "turn002-Cygnus.rep"
Message: Раса = "Imperium_Romanum" не найдена. Обновите список рас из отчета
Файл : "turn002-Imperium_Romanum.rep"
Message: Раса = "Imperium_Romanum" не найдена. Обновите список рас из отчета
Файл : "turn003-Imperium_Romanum.rep"
Message: Раса = "Imperium_Romanum" не найдена. Обновите список рас из отчета
Файл : "turn005-Imperium_Romanum.rep"
Message: Раса = "Lyra" не найдена. Обновите список рас из отчета
Файл : "lyra.rep"
Message: Раса = "Orion" не найдена. Обновите список рас из отчета
Файл : "turn002-Orion.rep"
Message: Раса = "Orion" не найдена. Обновите список рас из отчета
Файл : "turn003-Orion.rep"
Message: Раса = "Vulpecula" не найдена. Обновите список рас из отчета
Файл : "turn002-Vulpecula.rep"
Message: Раса = "Vulpecula" не найдена. Обновите список рас из отчета
Файл : "turn003-Vulpecula.rep"
Message: Раса = "Vulpecula" не найдена. Обновите список рас из отчета
Файл : "turn005-Vulpecula.rep"
Message: Раса = "Zorgons" не найдена. Обновите список рас из отчета
Файл : "turn002-Zorgons.rep"
Message: Раса = "Zorgons" не найдена. Обновите список рас из отчета
Файл : "turn003-Zorgons.rep"
Message: Раса = "Zorgons" не найдена. Обновите список рас из отчета
Файл : "turn005-Zorgons.rep"
Message: Такая игра = "" не найдена !
Файл : "letter.txt"
Message: Такая игра = "Gamma" не найдена !
Файл : "stray.rep")");
  EXPECT_EQ(state.join(u'\n'), expected) << state.join(u'\n').toStdString();

  // The cursors rest on the last filed report's game and race (the folder
  // order decides which that is), with that race's lists shown.
  QString last;
  // For a filed report the detail is the full path of its target; the last one in the list wins.
  for (const ImportedFile& f : r.files)
    if (f.outcome == Outcome::Filed) last = f.detail;
  // Game, race and file name, once the path of the folder is cut off.
  const QStringList parts = last.mid(dir.path().size()).split(u'/');
  ASSERT_EQ(parts.size(), 3) << last.toStdString();
  EXPECT_EQ(S().Game(), parts[0]);
  // The races the tests' set-up and this test added, as far as reports came for them. For another
  // race there is no row the cursor could rest on, so then the game alone is checked.
  const QStringList known = parts[0] == QLatin1String("Beta") ? QStringList{QStringLiteral("Orion")}
                                                               : QStringList{QStringLiteral("Draco"), QStringLiteral("Lupus")};
  if (known.contains(parts[1])) {
    EXPECT_EQ(S().Race(), parts[1]);
    EXPECT_EQ(S().views.race.reports, QDir(dir(parts[0] + u'/' + parts[1])).entryList({QStringLiteral("*.rep")}, QDir::Files, QDir::Name));
    // The turns on show must be those written to the file, so view and disk agree after the one
    // refresh at the end.
    EXPECT_EQ(S().views.race.turns, ReadTurnList(dir(parts[0] + u'/' + parts[1] + QStringLiteral("/!!SYS/ListTurn.txt"))));
  }
}

}  // namespace
}  // namespace zunt
