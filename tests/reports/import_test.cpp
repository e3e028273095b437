#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "reports/import_buffer.h"
#include "reports/report_fixture.h"
#include "app/shell/console_seams.h"
#include "reports/report_import.h"
#include "reports/turn_list_file.h"
#include "support/full_disk.h"
#include "support/unremovable.h"

namespace zunt {
namespace {

using Outcome = ImportedFile::Outcome;

class ImportTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    AddRace(QStringLiteral("Vega"));
    NewGameNamed(QStringLiteral("Beta"));
    ClearShown();
  }
  void Put(const QString& name, const QByteArray& text) { dir.Write(QStringLiteral("!!Import/") + name, text); }
  void PutReport(const QString& name, const char* race, int turn, const char* game = "Andromeda") {
    Put(name, test::ReportText(QString::fromLatin1(race), QString::fromLatin1(game), turn));
  }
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
        if (showing++ == 0 && unpackFirst) buffer.Unpack();
        return true;
      });
    });
    return result;
  }
  Outcome OutcomeOf(const ImportResult& r, const QString& file) {
    for (const ImportedFile& f : r.files)
      if (f.file == file) return f.outcome;
    ADD_FAILURE() << "no outcome for " << file.toStdString();
    return Outcome::NotReached;
  }
  QStringList shownBuffer;
};

TEST_F(ImportTest, AnEmptyFolderShowsBothGreetingsAndNothingElse) {
  const ImportResult r = Import();
  EXPECT_TRUE(r.files.isEmpty());
  EXPECT_EQ(shownBuffer, (QStringList{QStringLiteral("Привет, сделай что-нибудь ..."), QStringLiteral("Готово! Глянь своим глазом")}));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ImportTest, CancelInTheFirstShowingReadsNothing) {
  PutReport(QStringLiteral("vega.rep"), "Vega", 15);
  ImportResult r;
  RunCommand(S(), [&] { r = ImportReports(S(), [](const QString&) { return false; }); });
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("vega.rep")});
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
}

TEST_F(ImportTest, AZipOfReportsIsUnpackedAndEveryReportFiled) {
  QFile zip(QStringLiteral(ZUNT_TEST_DATA "/fixtures/reports.zip"));
  ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
  Put(QStringLiteral("mail.zip"), zip.readAll());
  dialogs.okCancel = {true};  // after unpacking the archive
  const ImportResult r = Import(true);

  // Unpacking: the hostile entries are named and not written anywhere.
  const QStringList said = dialogs.Said();
  ASSERT_GE(said.size(), 2);
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("Message: Из архива \"") + dir(QStringLiteral("!!Import/mail.zip"))));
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
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Gal/003-Gal003.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Lyra/015-lyra.rep")));
  EXPECT_TRUE(ImportFolder().isEmpty());
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Раса = \"Gal\" не найдена. Обновите список рас из отчета\n"
                                                    "Файл : \"GalRep.003\"")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Раса = \"Lyra\" не найдена. Обновите список рас из отчета\n"
                                                    "Файл : \"lyra.rep\"")));

  // The known race's report advanced the game and is listed.
  SelectGame(QStringLiteral("Andromeda"));
  EXPECT_EQ(T().games.Integer(QStringLiteral("NUMTURN")), 15);
  EXPECT_EQ(T().games.Date(QStringLiteral("DATETURN")), QDate(2001, 1, 15));
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(S().raceViews.reports, QStringList{QStringLiteral("015-vega.rep")});
  EXPECT_EQ(S().raceViews.turns, QStringList{QStringLiteral("Turn=015")});
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
}

TEST_F(ImportTest, FilesThatCannotBeFiledStayWithTheirMessages) {
  Put(QStringLiteral("letter.txt"), "Hello, this is not a report\r\n");
  PutReport(QStringLiteral("other.rep"), "Vega", 3, "Unknown");
  PutReport(QStringLiteral("bad.rep"), "Bad:Name", 3);
  Put(QStringLiteral("empty.rep"), "");
  const ImportResult r = Import();
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("letter.txt")), Outcome::UnknownGame);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("other.rep")), Outcome::UnknownGame);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("bad.rep")), Outcome::BadName);
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("empty.rep")), Outcome::NotReadable);
  // Each message names the file it is about, also where the text alone would not.
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Такая игра = \"\" не найдена !\nФайл : \"letter.txt\"")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Такая игра = \"Unknown\" не найдена !\nФайл : \"other.rep\"")));
  EXPECT_TRUE(dialogs.shown.contains(
      QStringLiteral("Message: Отчет оставлен в \"!!Import\" : ") +
      QStringLiteral("Имя \"Bad:Name\" не годится для имени каталога или файла (пустое, \".\", \"..\", длиннее 255 байт или содержит / \\ : или управляющие символы)\n"
                     "Файл : \"bad.rep\"")));
  EXPECT_EQ(ImportFolder().size(), 4);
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
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(shownBuffer.size(), 1);
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("a.rep")});
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
}

TEST_F(ImportTest, AnMskReportOfATakenNameBecomesTheNextIntermediate) {
  dir.Write(QStringLiteral("Andromeda/Vega/015-Vega015.rep"), "earlier");
  PutReport(QStringLiteral("GalRep.015"), "Vega", 15);
  dialogs.okCancel = {true};
  const ImportResult r = Import();
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("GalRep.015")), Outcome::Filed);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/015-Vega015-1.rep")));
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/015-Vega015.rep")), QByteArray("earlier"));
  for (const QString& line : dialogs.shown) EXPECT_FALSE(line.startsWith(QStringLiteral("YesNoCancel"))) << line.toStdString();
}

TEST_F(ImportTest, ManyReportsShowProgressAndReportsWithLfEndsAreFiled) {
  for (int turn = 1; turn <= 7; ++turn) {
    QByteArray text = test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), turn);
    text.replace("\r\n", "\n");
    Put(QStringLiteral("t%1.rep").arg(turn), text);
  }
  const ImportResult r = Import();
  EXPECT_EQ(r.files.size(), 7);
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Progress: Импорт Отчетов (7)")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Progress done: 7")));
  EXPECT_EQ(QDir(dir(QStringLiteral("Andromeda/Vega"))).entryList({QStringLiteral("*.rep")}, QDir::Files).size(), 7);
  SelectGame(QStringLiteral("Andromeda"));
  EXPECT_EQ(T().games.Integer(QStringLiteral("NUMTURN")), 7);
}

TEST_F(ImportTest, AReportLeavesTheImportFolderOnlyWhenItsCopyIsComplete) {
  dir.Write(QStringLiteral("Andromeda/Vega/015-a.rep"), "read-only old copy");
  QFile::setPermissions(dir(QStringLiteral("Andromeda/Vega/015-a.rep")), QFileDevice::ReadOwner);
  PutReport(QStringLiteral("a.rep"), "Vega", 15);
  dialogs.yesNoCancel = {Dialogs::Answer::Yes};
  Import();
  EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("ErrorBox: ")));
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("a.rep")});
  EXPECT_EQ(T().games.Index(), QStringLiteral("GAMEINDEX"));
}

TEST_F(ImportTest, EveryCorpusReportOfATurnIsFiled) {
  const QString turn = QStringLiteral(ZUNT_CORPUS "/Andromeda/turn004/");
  for (const QString& name : QDir(turn).entryList(QDir::Files)) {
    QFile f(turn + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Put(name, f.readAll());
  }
  QFile bulletin(QStringLiteral(ZUNT_CORPUS "/as-written/Draco-turn003.rep"));
  ASSERT_TRUE(bulletin.open(QIODevice::ReadOnly));
  Put(QStringLiteral("Draco-turn003.rep"), bulletin.readAll());
  const ImportResult r = Import();
  int filed = 0;
  for (const ImportedFile& f : r.files) filed += f.outcome == Outcome::Filed;
  EXPECT_EQ(filed, 7);
  EXPECT_EQ(ImportFolder(), QStringList{QStringLiteral("Draco-turn003.rep")});
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Draco/004-Draco.rep")));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Message: Такая игра = \"\" не найдена !\nФайл : \"Draco-turn003.rep\"")));
}

// Every filed report's turn is in its race's turns file, in whatever order
// the folder lists them, also for a race not in the list yet; a report
// without a turn adds none.
TEST_F(ImportTest, EveryFiledTurnIsInTheTurnsListAndItsFile) {
  for (int turn : {3, 1, 2}) PutReport(QStringLiteral("vega%1.rep").arg(turn), "Vega", turn);
  PutReport(QStringLiteral("lyra.rep"), "Lyra", 2);
  Put(QStringLiteral("noturn.rep"), "Vega Report for Galaxy PLUS Andromeda\r\n");
  const ImportResult r = Import();
  EXPECT_EQ(r.Filed(), 5);
  const QStringList vega{QStringLiteral("Turn=001"), QStringLiteral("Turn=002"), QStringLiteral("Turn=003")};
  EXPECT_EQ(ReadTurnList(dir(QStringLiteral("Andromeda/Vega/!!SYS/ListTurn.txt"))), vega);
  EXPECT_EQ(ReadTurnList(dir(QStringLiteral("Andromeda/Lyra/!!SYS/ListTurn.txt"))), QStringList{QStringLiteral("Turn=002")});
  SelectGame(QStringLiteral("Andromeda"));
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(S().raceViews.turns, vega);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/noturn.rep")));
}

// A report copied into its race folder whose source cannot be removed is
// not counted as filed: the player is told, and it counts as left.
TEST_F(ImportTest, ASourceThatCannotBeRemovedIsToldAndCountsAsLeft) {
  PutReport(QStringLiteral("vega.rep"), "Vega", 15);
  test::Unremovable stuck(dir(QStringLiteral("!!Import/vega.rep")));
  if (!stuck.ok()) GTEST_SKIP() << "no way here to make a file unremovable";
  const ImportResult r = Import();
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("vega.rep")), Outcome::NotRemoved);
  EXPECT_EQ(r.Filed(), 0);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/015-vega.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/vega.rep")));
  ASSERT_FALSE(dialogs.shown.isEmpty());
  EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Message: Отчет разложен в \"") +
                                          dir(QStringLiteral("Andromeda/Vega/015-vega.rep")) +
                                          QStringLiteral("\", но не удален из \"!!Import\" : ")))
      << dialogs.shown[0].toStdString();
  EXPECT_TRUE(dialogs.shown[0].endsWith(QStringLiteral("\nФайл : \"vega.rep\"")));
}

// Without a player: a server-MSK report of a taken name goes under the next
// free name, unless the very same report is filed there already.
TEST_F(ImportTest, WithoutQuestionsAnMskReportTakesTheNextFreeNameUnlessItIsFiledAlready) {
  const QByteArray first = test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 15);
  const QByteArray second = first + "more\r\n";
  dir.Write(QStringLiteral("Andromeda/Vega/015-Vega015.rep"), first);
  Put(QStringLiteral("GalRep.015"), second);
  ImportResult r;
  const auto consoleImport = [&] {
    RunCommand(S(), [&] {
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
  EXPECT_EQ(OutcomeOf(r, QStringLiteral("GalRep.015")), Outcome::Declined);
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Vega/015-Vega015-2.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/GalRep.015")));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Такой отчет уже разложен : \"") +
                                       dir(QStringLiteral("Andromeda/Vega/015-Vega015-1.rep")) +
                                       QStringLiteral("\"\nФайл : \"GalRep.015\"")});
}

// A full disk in the race folder: the import ends with the file and the
// reason, the report that did not fit stays where it was, nothing truncated
// is filed, and the reports filed before it are whole.
TEST_F(ImportTest, AFullDiskEndsTheImportAndLosesNoReport) {
  const QByteArray padding(400 * 1024, 'x');
  auto big = [&](const char* race, int turn) {
    return test::ReportText(QString::fromLatin1(race), QStringLiteral("Andromeda"), turn) + padding;
  };
  const struct {
    const char* title;
    bool tmpfs;
    QString reason;
  } cases[] = {
      {"file-size limit (EFBIG)", false, QString()},
      {"small disk (ENOSPC)", true, QStringLiteral("Нет места на диске")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    test::SmallDisk disk(1 << 20);
    std::unique_ptr<test::FileSizeLimit> limit;
    const QString raceFolder = dir(QStringLiteral("Andromeda/Vega"));
    QDir(raceFolder).removeRecursively();
    if (c.tmpfs) {
      if (!disk.mounted()) continue;  // needs root
      ASSERT_TRUE(QFile::link(disk.path(), raceFolder));
    }
    for (const QString& name : ImportFolder()) QFile::remove(dir(QStringLiteral("!!Import/") + name));
    Put(QStringLiteral("a.rep"), big("Vega", 1));
    Put(QStringLiteral("b.rep"), big("Vega", 2));
    Put(QStringLiteral("c.rep"), big("Vega", 3));
    dialogs.shown.clear();
    if (!c.tmpfs) limit = std::make_unique<test::FileSizeLimit>(300 * 1024);
    Import();
    limit.reset();

    const QStringList said = dialogs.Said();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().startsWith(QStringLiteral("ErrorBox: Ошибка записи файла : \"") + raceFolder + u'/'))
        << said.last().toStdString();
    if (!c.reason.isEmpty()) EXPECT_TRUE(said.last().endsWith(u'\n' + c.reason)) << said.last().toStdString();
    // Every report is either whole in the race folder or still in the import folder.
    const QStringList filed = QDir(raceFolder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : filed)
      EXPECT_EQ(QFileInfo(raceFolder + u'/' + name).size(), big("Vega", 1).size()) << name.toStdString();
    EXPECT_EQ(filed.size() + ImportFolder().size(), 3) << filed.join(u' ').toStdString();
    EXPECT_FALSE(ImportFolder().isEmpty());
    for (const QString& name : filed) EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    QFile::remove(raceFolder);
  }
}

// A report whose filed name would be too long for the disk stays with a
// message; the reports after it are filed.
TEST_F(ImportTest, ANameTooLongToFileBlocksNoOtherReport) {
  const QString longName = QString(248, u'v') + QStringLiteral(".rep");
  PutReport(longName, "Vega", 15);
  PutReport(QStringLiteral(".hidden.rep"), "Vega", 16);
  PutReport(QStringLiteral("vega.rep"), "Vega", 17);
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
  EXPECT_EQ(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral(".zunt-XyZ789.part"), longName}));
}

}  // namespace
}  // namespace zunt
