// The zunt executable run from a shell, as mail filters and cron run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <memory>
#include <vector>

#include "app/text_routines.h"
#include "shell/program_arguments.h"
#include "shell/verb_table.h"
#include "reports/report_fixture.h"
#include "reports/turn_list_file.h"
#include "support/full_disk.h"
#include "texttools/cp1251.h"
#include "support/session_fixture.h"
#include "support/zunt_process.h"

namespace zunt {
namespace {

using namespace test::process;

const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

TEST(CommandLine, IdentifyHeaderAndPlayersReadReports) {
  const QString draco = kCorpus + QStringLiteral("/Andromeda/turn004/Draco.rep");
  const QString bulletin = kCorpus + QStringLiteral("/as-written/Draco-turn003.rep");
  Ran r = Zunt({QStringLiteral("identify"), draco, bulletin});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{draco + QStringLiteral("\tDraco\tAndromeda\t4\t\t\t004-Draco.rep"),
                         bulletin + QStringLiteral("\t\t\t-1\t\t\tDraco-turn003.rep")}));

  r = Zunt({QStringLiteral("header"), draco});
  EXPECT_EQ(r.status, 0);
  const QStringList header = r.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(header.size(), 10);
  EXPECT_EQ(header.mid(1, 9), (QStringList{QStringLiteral("GameName\tAndromeda"), QStringLiteral("RaceOwner\tDraco"),
                                           QStringLiteral("ItsFullReport\tfalse"), QStringLiteral("NumTurn\t4"),
                                           QStringLiteral("SizeMap\t320"), QStringLiteral("Races\t10"),
                                           QStringLiteral("Planets\t170"), QStringLiteral("VersionRep\t1.0"),
                                           QStringLiteral("DateRep\t")}));
  EXPECT_EQ(Zunt({QStringLiteral("header"), bulletin}).status, 1);
  // Told to look past the server's bulletin, or set so in the workspace.
  r = Zunt({QStringLiteral("identify"), QStringLiteral("--skip-bulletins"), bulletin});
  EXPECT_EQ(r.out, bulletin + QStringLiteral("\tDraco\tAndromeda\t3\t\t\t003-Draco-turn003.rep\n"));
  r = Zunt({QStringLiteral("header"), QStringLiteral("--skip-bulletins"), bulletin});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("\nRaceOwner\tDraco\n") + QStringLiteral("ItsFullReport\tfalse\nNumTurn\t3\n")))
      << r.out.toStdString();
  r = Zunt({QStringLiteral("players"), bulletin, QStringLiteral("--skip-bulletins")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("\nRacesL\t9\nSumPop\t14566.40\n"))) << r.out.toStdString();
  {
    test::TempFolder ws;
    ws.Write(QStringLiteral("Zunt.ini"), "[COMMON]\r\nSkipBulletins=1\r\n");
    r = Zunt({QStringLiteral("header"), bulletin, QStringLiteral("--workspace"), ws.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("RaceOwner\tDraco\n"))) << r.out.toStdString();
  }

  r = Zunt({QStringLiteral("players"), draco});
  const QStringList players = r.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(players.size(), 12);
  EXPECT_EQ(players[1], QStringLiteral("Draco\t1.20\t1.28\t1.00\t1.00\t1600.00\t1600.00\t3\t-"));
  EXPECT_EQ(players[10], QStringLiteral("RacesL\t8"));
  EXPECT_EQ(players[11], QStringLiteral("SumPop\t13329.71"));

  r = Zunt({QStringLiteral("--help")});
  EXPECT_EQ(r.status, 0);
  for (const char* command : {"identify", "header", "players", "import", "--overwrite", "--skip"})
    EXPECT_TRUE(r.out.contains(QString::fromLatin1(command))) << command;
}

class CommandLineImport : public test::SessionTest {
 protected:
  // Game "G" with the races Vega (the player's) and Lyra, its settings file
  // holding ini, the session closed for the program to open.
  void Correspondence(const QByteArray& ini = "[NOW]\r\nYouRaceNow=Vega\r\n") {
    NewGameNamed(QStringLiteral("G"));
    for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
    session.reset();
    dir.Write(QStringLiteral("G/G.ini"), ini);
  }
};

TEST_F(CommandLineImport, FilesReportsOfKnownGamesWithoutQuestions) {
  NewGameNamed(QStringLiteral("Andromeda"));
  for (const char* race : {"Draco", "Lupus"}) AddRace(QString::fromLatin1(race));
  session.reset();  // the command line opens the tables itself
  for (const char* race : {"Draco", "Lupus"}) {
    QFile f(kCorpus + QStringLiteral("/Andromeda/turn004/") + QString::fromLatin1(race) + QStringLiteral(".rep"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    dir.Write(QStringLiteral("!!Import/") + QString::fromLatin1(race) + QStringLiteral(".rep"), f.readAll());
  }
  dir.Write(QStringLiteral("Andromeda/Lupus/004-Lupus.rep"), "an earlier copy");
  dir.Write(QStringLiteral("!!Import/notes.txt"), "not a report");
  test::TempFolder runtime;
  Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()}, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
  lines.sort();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Draco.rep\tfiled\t") + dir(QStringLiteral("Andromeda/Draco/004-Draco.rep")),
                                QStringLiteral("Lupus.rep\tkept-existing\t") + dir(QStringLiteral("Andromeda/Lupus/004-Lupus.rep")),
                                QStringLiteral("notes.txt\tunknown-game\tТакая игра = \"\" не найдена !"),
                                QStringLiteral("Разложено отчетов: 1, оставлено в \"!!Import\": 2")}));
  EXPECT_TRUE(r.err.contains(QStringLiteral("Такая игра = \"\" не найдена !")));
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Lupus/004-Lupus.rep")), QByteArray("an earlier copy"));

  r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path(), QStringLiteral("--overwrite")}, runtime.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.contains(QStringLiteral("Lupus.rep\tfiled")));
  EXPECT_NE(dir.Read(QStringLiteral("Andromeda/Lupus/004-Lupus.rep")), QByteArray("an earlier copy"));

  Start();  // the selected report advanced the game's turn
  SelectGame(QStringLiteral("Andromeda"));
  EXPECT_EQ(T().games.Integer(QStringLiteral("NUMTURN")), 4);
}

// From an empty workspace: the report's game, its race list and its turn
// come from the report itself, also from one as the server mails it, its
// bulletin first, when told to look past the bulletin.
TEST_F(CommandLineImport, CreateGamesMakesTheReportsGameAndRaceList) {
  session.reset();
  struct Case {
    const char* report;
    QStringList flags;
    const char* filed;
    int turn;
  } cases[] = {
      {"Andromeda/turn004/Draco.rep", {}, "Andromeda/Draco/004-Draco.rep", 4},
      {"as-written/Draco-turn003.rep", {QStringLiteral("--skip-bulletins")}, "Andromeda/Draco/003-Draco-turn003.rep", 3},
  };
  for (const Case& c : cases) {
    // Each from an empty workspace.
    session.reset();
    ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.path()));
    QFile f(kCorpus + u'/' + QString::fromLatin1(c.report));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString name = QFileInfo(f.fileName()).fileName();
    dir.Write(QStringLiteral("!!Import/") + name, f.readAll());
    test::TempFolder runtime;
    const Ran r = Zunt(QStringList{QStringLiteral("import"), QStringLiteral("--create-games"),
                                   QStringLiteral("--workspace"), dir.path()} + c.flags,
                       runtime.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(name + QStringLiteral("\tfiled\t") + dir(QString::fromLatin1(c.filed))))
        << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("не найдена"))) << r.err.toStdString();
    Start();
    SelectGame(QStringLiteral("Andromeda"));
    EXPECT_EQ(CountRows(QStringLiteral("races"), QStringLiteral("WHERE GAME = ?"), {QStringLiteral("Andromeda")}), 10)
        << c.report;
    EXPECT_EQ(T().games.Integer(fields::kNumTurn), c.turn) << c.report;
  }
}

// A message the player saved from a mail program: the report in it is
// filed with its Cyrillic race name intact, the message goes to "!ZIP".
TEST_F(CommandLineImport, ASavedMessageIsTakenApartAndItsReportFiled) {
  session.reset();
  QFile f(QStringLiteral(ZUNT_TEST_DATA "/../mail/fixtures/report_koi8r_8bit.eml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray message = f.readAll();
  dir.Write(QStringLiteral("!!Import/Отчёт.eml"), message);
  test::TempFolder runtime;
  Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--create-games"), QStringLiteral("--workspace"), dir.path()},
               runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.split(u'\n').value(0),
            QStringLiteral("Лупус.rep\tfiled\t") + dir(QStringLiteral("Andromeda/Лупус/005-Лупус.rep")));
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Лупус/005-Лупус.rep")),
            EncodeCp1251(QStringLiteral("         Лупус Report for Galaxy PLUS Andromeda Turn 5\n"
                                        "                Galaxy PLUS version 1.0-NG-GPLUS-Emulator\n\n"
                                        "                Size: 320  Planets: 170  Players: 10\n\n"
                                        "Расы: Лупус, Вульпекула, Драко\n"
                                        "Ёжик и щука: съешь же ещё этих мягких французских булок.\n")));
  EXPECT_EQ(dir.Read(QStringLiteral("!ZIP/Отчёт.eml")), message);
  EXPECT_FALSE(dir.Exists(QStringLiteral("!!Import/Отчёт.eml")));
}

// Files named on the command line ("Open with", a script): copied into
// "!!Import" and imported; the given file stays where it was. A name that
// is no file refuses the whole run before anything is copied.
TEST_F(CommandLineImport, FilesNamedOnTheCommandLineAreCopiedInAndFiled) {
  session.reset();
  QFile f(QStringLiteral(ZUNT_TEST_DATA "/../mail/fixtures/report_koi8r_8bit.eml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray message = f.readAll();
  test::TempFolder saved, runtime;
  const QString path = saved(QStringLiteral("Отчёт.eml"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(message);
  out.close();

  Ran r = Zunt({QStringLiteral("import"), path, saved(QStringLiteral("missing.eml")), QStringLiteral("--create-games"),
                QStringLiteral("--workspace"), dir.path()},
               runtime.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.trimmed(), QStringLiteral("Файл не найден : \"%1\"").arg(saved(QStringLiteral("missing.eml"))));
  EXPECT_FALSE(dir.Exists(QStringLiteral("!!Import/Отчёт.eml")));

  r = Zunt({QStringLiteral("import"), path, QStringLiteral("--create-games"), QStringLiteral("--workspace"), dir.path()},
           runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Лупус/005-Лупус.rep")));
  EXPECT_EQ(dir.Read(QStringLiteral("!ZIP/Отчёт.eml")), message);
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), message);
}

// A Maildir written by Python's mailbox module: each message is taken once,
// and the Maildir's own files stay as they were.
TEST_F(CommandLineImport, AMaildirImportedTwiceFilesEachReportOnce) {
  session.reset();
  test::TempFolder mail;
  const QString maildir = mail(QStringLiteral("Mail"));
  const QString fixtures = QStringLiteral(ZUNT_TEST_DATA "/../mail/fixtures/");
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"), QStringLiteral(R"(
import mailbox, sys
box = mailbox.Maildir(sys.argv[1], create=True)
box.add(open(sys.argv[2] + "report_cp1251_qp.eml", "rb").read())
seen = mailbox.MaildirMessage(open(sys.argv[2] + "report_zip_attachment.eml", "rb").read())
seen.set_subdir("cur")
seen.add_flag("S")
box.add(seen)
# No Message-ID: told apart by its bytes.
box.add(open(sys.argv[2] + "report_koi8r_8bit.eml", "rb").read().replace(b"Message-ID:", b"X-Was:").replace(b"Turn 5", b"Turn 6"))
box.add(open(sys.argv[2] + "relay_koi8r.eml", "rb").read())
)"),
                maildir, fixtures});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const auto listing = [&] {
    QStringList files;
    for (const char* sub : {"new", "cur"})
      for (const QString& name : QDir(maildir + u'/' + QLatin1String(sub)).entryList(QDir::Files, QDir::Name))
        files << QLatin1String(sub) + u'/' + name + u' ' +
                     QString::fromLatin1(mail.Read(QStringLiteral("Mail/") + QLatin1String(sub) + u'/' + name).toBase64());
    return files;
  };
  const QStringList before = listing();
  ASSERT_EQ(before.size(), 4);
  test::TempFolder runtime;
  const QStringList words{QStringLiteral("import"), QStringLiteral("--create-games"), QStringLiteral("--maildir"), maildir,
                          QStringLiteral("--workspace"), dir.path()};
  Ran r = Zunt(words, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Из Maildir взято писем: 4, взятых раньше: 0\n"))) << r.out.toStdString();
  // Both reports of Лупус are placed as Лупус.rep, the second one taken as
  // Лупус-1.rep; which one is second follows the Maildir's random names.
  const QStringList filed = QDir(dir(QStringLiteral("Andromeda/Лупус"))).entryList(QDir::Files, QDir::Name);
  const QRegularExpression placed(QStringLiteral("^00[56]-Лупус(-1)?\\.rep$"));
  ASSERT_EQ(filed.size(), 3) << filed.join(u' ').toStdString();
  EXPECT_EQ(filed[0], QStringLiteral("005-Lupus.rep"));
  EXPECT_TRUE(filed[1].startsWith(QStringLiteral("005-")) && placed.match(filed[1]).hasMatch()) << filed[1].toStdString();
  EXPECT_TRUE(filed[2].startsWith(QStringLiteral("006-")) && placed.match(filed[2]).hasMatch()) << filed[2].toStdString();
  EXPECT_NE(filed[1].mid(4), filed[2].mid(4));
  // The relay letter stays for the player to read.
  const QStringList left = QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(left.size(), 1);
  EXPECT_TRUE(dir.Read(QStringLiteral("!!Import/") + left[0]).contains("message relay"));

  r = Zunt(words, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Из Maildir взято писем: 0, взятых раньше: 4\n"))) << r.out.toStdString();
  EXPECT_EQ(QDir(dir(QStringLiteral("Andromeda/Лупус"))).entryList(QDir::Files, QDir::Name), filed);
  EXPECT_EQ(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files, QDir::Name), left);
  EXPECT_EQ(listing(), before);

  r = Zunt({QStringLiteral("import"), QStringLiteral("--maildir"), mail(QStringLiteral("none")), QStringLiteral("--workspace"),
            dir.path()},
           runtime.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Это не каталог Maildir (в нем нет new и cur) : \"") + mail(QStringLiteral("none")) +
                       QStringLiteral("\"\n"));
}

// Every file of the workspace with its bytes, but the lock.
QStringList WorkspaceFiles(const test::TempFolder& dir) {
  QStringList files;
  QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // SQLite's index of the store's log is made anew by every run that
    // opens the store; what the store holds is in the store and its log.
    if (path.endsWith(QLatin1String("Zunt.lock")) || path.endsWith(QLatin1String("Zunt.db-shm"))) continue;
    files << path + u' ' + QString::fromLatin1(dir.Read(path.mid(dir.path().size())).toBase64());
  }
  files.sort();
  return files;
}

// A mail filter pipes each message to "zunt receive": reports are filed,
// a relayed letter is recorded without its password line, anything else is
// left to the filter (exit 1, nothing written), a redelivery is skipped.
TEST_F(CommandLineImport, ReceiveFilesReportsAndRecordsLettersEachOnce) {
  NewGameNamed(QStringLiteral("Andromeda"));
  for (const char* race : {"Me", "Lupus", "Лупус"}) AddRace(QString::fromUtf8(race));
  session.reset();
  dir.Write(QStringLiteral("Andromeda/Andromeda.ini"), "[NOW]\r\nYouRaceNow=Me\r\n");
  test::TempFolder runtime;
  const auto receive = [&](const QByteArray& message, const QStringList& flags = {}) {
    return Zunt(QStringList{QStringLiteral("receive")} + flags + QStringList{QStringLiteral("--workspace"), dir.path()},
                runtime.path(), 0, message);
  };
  const auto fixture = [](const char* name) {
    QFile f(QStringLiteral(ZUNT_TEST_DATA "/../mail/fixtures/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
  };
  const QString race = QStringLiteral("Andromeda/Лупус");
  const auto filed = [&] { return QDir(dir(race)).entryList(QDir::Files, QDir::Name); };

  Ran r = receive(fixture("report_koi8r_8bit.eml"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("Лупус.rep\tfiled\t") + dir(race + QStringLiteral("/005-Лупус.rep")) + u'\n');
  EXPECT_TRUE(dir.Read(race + QStringLiteral("/005-Лупус.rep"))
                  .startsWith(EncodeCp1251(QStringLiteral("         Лупус Report for Galaxy PLUS Andromeda Turn 5\n"))));
  EXPECT_EQ(filed(), QStringList{QStringLiteral("005-Лупус.rep")});

  // The same delivery again, and the same report in another message.
  r = receive(fixture("report_koi8r_8bit.eml"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QString());
  EXPECT_EQ(r.err, QStringLiteral("Это письмо уже принято раньше; пропущено\n"));
  r = receive(fixture("report_cp1251_qp.eml"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(filed(), QStringList{QStringLiteral("005-Лупус.rep")});
  EXPECT_EQ(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files), QStringList{});
  // The filed report's bytes attached under another name, in a new message.
  const QByteArray again = "From: s@example.org\nSubject: again\nMessage-ID: <again@example.org>\nMIME-Version: 1.0\n"
                           "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nsee\n--b\n"
                           "Content-Type: application/octet-stream\nContent-Disposition: attachment; filename=other.rep\n"
                           "Content-Transfer-Encoding: base64\n\n" +
                           dir.Read(race + QStringLiteral("/005-Лупус.rep")).toBase64() + "\n--b--\n";
  r = receive(again);
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, QStringLiteral("Отчеты этого письма уже разложены раньше; пропущено\n"));
  EXPECT_EQ(filed(), QStringList{QStringLiteral("005-Лупус.rep")});
  EXPECT_EQ(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files), QStringList{});

  r = receive(fixture("relay_koi8r.eml"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("1\n"));

  // Nothing for Zunt, and a report of a game not in the list: the workspace
  // is left as it was.
  const QStringList before = WorkspaceFiles(dir);
  r = receive(fixture("alternative.eml"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("В письме нет отчетов, а отправитель не известен; ничего не записано\n"));
  r = receive("From: s@example.org\nSubject: r\nMessage-ID: <nowhere@example.org>\n\n"
              "         Vega Report for Galaxy PLUS Nowhere Turn 3\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Такая игра = \"Nowhere\" не найдена !\nФайл : \"Vega.rep\"\n"));
  r = receive("just some text\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Это не почтовое сообщение; ничего не записано\n"));
  EXPECT_EQ(WorkspaceFiles(dir), before);

  // Told whose letter it is, the plain message is recorded.
  r = receive(fixture("alternative.eml"), {QStringLiteral("--letter"), QStringLiteral("Andromeda"), QStringLiteral("Lupus")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("2\n"));

  Start();
  QSqlQuery q = S().store->Run(QStringLiteral("SELECT MAIL FROM Mails WHERE RACESLAVE = 'Lupus' AND ITSIN = 1 ORDER BY NUM"));
  QStringList letters;
  while (q.next()) letters << q.value(0).toString();
  ASSERT_EQ(letters.size(), 2);
  EXPECT_FALSE(letters[0].contains(QStringLiteral("секрет"))) << letters[0].toStdString();
  EXPECT_FALSE(letters[0].contains(QStringLiteral("#mail"))) << letters[0].toStdString();
  EXPECT_TRUE(letters[0].contains(QStringLiteral("Предлагаю мир на десять ходов."))) << letters[0].toStdString();
  EXPECT_TRUE(letters[1].contains(QStringLiteral("Простой текст письма."))) << letters[1].toStdString();
}

// A disk that fills in the middle of an import: the files filed before are
// listed, the one that did not fit stays, and the exit status says it failed.
TEST_F(CommandLineImport, AFullDiskIsAFailureThatLosesNoReport) {
  const test::SmallDisk disk(512 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "a small disk needs root";
  NewGameNamed(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Vega"));
  session.reset();
  QDir(dir(QStringLiteral("Andromeda/Vega"))).removeRecursively();
  ASSERT_TRUE(QFile::link(disk.path(), dir(QStringLiteral("Andromeda/Vega"))));
  const QByteArray padding(300 * 1024, 'x');
  for (int turn : {1, 2, 3})
    dir.Write(QStringLiteral("!!Import/t%1.rep").arg(turn),
              test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), turn) + padding);
  test::TempFolder runtime;
  const Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()}, runtime.path());
  EXPECT_EQ(r.status, 1) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Ошибка записи файла : \"") + dir(QStringLiteral("Andromeda/Vega/"))))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Нет места на диске"))) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("\twrite-failed\tОшибка записи файла : \""))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Разложено отчетов: 1, оставлено в \"!!Import\": 2"))) << r.out.toStdString();
  EXPECT_EQ(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  QFile::remove(dir(QStringLiteral("Andromeda/Vega")));
}

// Names from a report or an archive never reach the terminal as escapes.
TEST_F(CommandLineImport, ControlCharactersArePrintedEscaped) {
  session.reset();
  dir.Write(QStringLiteral("!!Import/evil.rep"), "Vega Report for Galaxy PLUS \x1b]0;owned\x07 Turn 1\r\n");
  test::TempFolder runtime;
  const Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()}, runtime.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.out.contains(QChar(0x1b)) || r.err.contains(QChar(0x1b)) || r.out.contains(QChar(7)));
  EXPECT_TRUE(r.err.contains(QStringLiteral("Такая игра = \"\\x1b]0;owned\\x07\" не найдена !"))) << r.err.toStdString();
}

// A mail filter delivering the same MSK report twice: the second, different
// intermediate report of the turn is filed under the next free name; the
// very same one again is left with a message.
TEST_F(CommandLineImport, AnMskIntermediateReportTakesTheNextFreeName) {
  NewGameNamed(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Vega"));
  session.reset();
  const QByteArray first = test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 15);
  const QByteArray second = first + "news\r\n";
  dir.Write(QStringLiteral("Andromeda/Vega/015-Vega015.rep"), first);
  test::TempFolder runtime;
  for (const char* flag : {"--skip", "--overwrite"}) {
    dir.Write(QStringLiteral("!!Import/GalRep.015"), second);
    const Ran r = Zunt({QStringLiteral("import"), QString::fromLatin1(flag), QStringLiteral("--workspace"), dir.path()},
                       runtime.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/015-Vega015.rep")), first) << flag;
    EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/015-Vega015-1.rep")), second) << flag;
  }
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Vega/015-Vega015-2.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/GalRep.015")));  // the second delivery, left
}

// Reports naming a game or race as the workspace names its own files and
// folders are left in "!!Import" with the reason, as is one whose race
// folder a file stands in the way of; the other reports of the same import
// are filed, and so are those of the next import.
TEST_F(CommandLineImport, ReportsNamingTheWorkspacesOwnEntriesAreRefusedAndTheRestFiled) {
  session.reset();
  dir.Write(QStringLiteral("Zunt.ini"), "[VERSION]\r\n");
  const struct {
    const char* file;
    const char* race;
    const char* game;
    const char* outcome;
  } cases[] = {
      {"settings.rep", "Draco", "Zunt.ini", "bad-name"},  {"store.rep", "Draco", "ZUNT.DB", "bad-name"},
      {"zip.rep", "Draco", "!ZIP", "bad-name"},           {"export.rep", "Draco", "!!Export", "bad-name"},
      {"import.rep", "Draco", "!!Import", "bad-name"},    {"gameini.rep", "andromeda.INI", "Andromeda", "bad-name"},
      {"sys.rep", "!!SYS", "Andromeda", "bad-name"},      {"inway.rep", "Lyra", "Andromeda", "no-folder"},
      {"Draco.rep", "Draco", "Andromeda", "filed"},
  };
  for (const auto& c : cases)
    dir.Write(QStringLiteral("!!Import/") + QString::fromLatin1(c.file),
              test::ReportText(QString::fromLatin1(c.race), QString::fromLatin1(c.game), 4));
  dir.Write(QStringLiteral("Andromeda/Lyra"), "a file where the race's folder would be");
  test::TempFolder runtime;
  const QStringList import{QStringLiteral("import"), QStringLiteral("--create-games"), QStringLiteral("--workspace"),
                           dir.path()};
  Ran r = Zunt(import, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  QHash<QString, QString> outcomes;
  for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) outcomes.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1, 1));
  for (const auto& c : cases) {
    EXPECT_EQ(outcomes.value(QString::fromLatin1(c.file)), QString::fromLatin1(c.outcome)) << c.file << "\n" << r.out.toStdString();
    EXPECT_EQ(dir.Exists(QStringLiteral("!!Import/") + QString::fromLatin1(c.file)), QByteArray(c.outcome) != "filed") << c.file;
  }
  EXPECT_TRUE(r.err.contains(QStringLiteral("Отчет оставлен в \"!!Import\" : Имя \"Zunt.ini\" занято самой программой "
                                            "в рабочем каталоге и не годится для имени игры")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Имя \"andromeda.INI\" занято самой программой в каталоге игры \"Andromeda\" "
                                            "и не годится для имени расы")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("каталог расы не создается : \"") + dir(QStringLiteral("Andromeda/Lyra/\""))))
      << r.err.toStdString();
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.ini")), QByteArray("[VERSION]\r\n"));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Draco/004-Draco.rep")));
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/andromeda.INI")));
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/!!SYS/004-!!SYS.rep")));
  EXPECT_FALSE(dir.Exists(QStringLiteral("!ZIP/Draco")));

  // The refused reports are still there; a later report is filed beside them.
  dir.Write(QStringLiteral("!!Import/Draco.rep"), test::ReportText(QStringLiteral("Draco"), QStringLiteral("Andromeda"), 5));
  r = Zunt(import, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Draco.rep\tfiled\t") + dir(QStringLiteral("Andromeda/Draco/005-Draco.rep"))))
      << r.out.toStdString();
  Start();
  EXPECT_EQ(CountRows(QStringLiteral("games")), 1);
}

TEST_F(CommandLineImport, OrdersAreMadeAndListedAndReportsJoined) {
  NewGameNamed(QStringLiteral("Andromeda"));
  T().games.SetValue(QStringLiteral("NUMTURN"), 12);
  T().games.SetLines(QStringLiteral("JOINRACES"), {QStringLiteral("Vega"), QStringLiteral("Lyra")});
  T().games.Post();
  AddRace(QStringLiteral("Vega"));
  AddRace(QStringLiteral("Lyra"), QStringLiteral("Lyra"), QStringLiteral("pw"));
  S().store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('Andromeda', 'Bad/Name', 'BAD/NAME')"));
  for (const char* race : {"Vega", "Lyra"})
    dir.Write(QStringLiteral("Andromeda/%1/003-%1.rep").arg(QString::fromLatin1(race)),
              test::ReportText(QString::fromLatin1(race), QStringLiteral("Andromeda"), 3));
  session.reset();
  test::TempFolder runtime;
  const auto zunt = [&](QStringList words) {
    words << QStringLiteral("--workspace") << dir.path();
    return Zunt(words, runtime.path());
  };
  const QString orders = dir(QStringLiteral("Andromeda/Vega/!!ORD/"));

  Ran r = zunt({QStringLiteral("order"), QStringLiteral("new"), QStringLiteral("Andromeda"), QStringLiteral("Vega"),
                QStringLiteral("7")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, orders + QStringLiteral("Vega07.ord\n"));
  EXPECT_EQ(r.err, QStringLiteral("Внимание!  Пароль для этой расы не задан.\n"));
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Vega/!!ORD/Vega07.ord")), QByteArray("#order Andromeda  turn 12\r\n\r\n\r\nZ\r\n#end\r\n\r\n"));
  EXPECT_EQ(QFileInfo(orders + QStringLiteral("Vega07.ord")).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
            QFileDevice::Permissions());
  r = zunt({QStringLiteral("order"), QStringLiteral("new"), QStringLiteral("--query"), QStringLiteral("Andromeda"),
            QStringLiteral("Vega"), QStringLiteral("7")});
  EXPECT_EQ(r.out, orders + QStringLiteral("Vega07x0.ord\n"));
  zunt({QStringLiteral("order"), QStringLiteral("new"), QStringLiteral("Andromeda"), QStringLiteral("Vega"), QStringLiteral("8")});

  r = zunt({QStringLiteral("order"), QStringLiteral("list"), QStringLiteral("Andromeda"), QStringLiteral("Vega"), QStringLiteral("7")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, orders + QStringLiteral("Vega07.ord\n") + orders + QStringLiteral("Vega07x0.ord\n"));
  r = zunt({QStringLiteral("order"), QStringLiteral("list"), QStringLiteral("Andromeda"), QStringLiteral("Vega")});
  EXPECT_EQ(r.out.count(u'\n'), 3);

  for (const auto& [words, says] :
       {std::pair{QStringList{QStringLiteral("order"), QStringLiteral("new"), QStringLiteral("Nowhere"),
                              QStringLiteral("Vega"), QStringLiteral("7")},
                  "Такая игра = \"Nowhere\" не найдена !"},
        std::pair{QStringList{QStringLiteral("order"), QStringLiteral("list"), QStringLiteral("Andromeda"),
                              QStringLiteral("Orion")},
                  "Раса = \"Orion\" не найдена"},
        std::pair{QStringList{QStringLiteral("order"), QStringLiteral("new"), QStringLiteral("Andromeda"),
                              QStringLiteral("Bad/Name"), QStringLiteral("7")},
                  "не годится для имени каталога"}}) {
    r = zunt(words);
    EXPECT_EQ(r.status, 1) << says;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(says))) << r.err.toStdString();
  }
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Bad")));
  EXPECT_EQ(zunt({QStringLiteral("order"), QStringLiteral("new"), QStringLiteral("Andromeda"), QStringLiteral("Vega"),
                  QStringLiteral("seven")})
                .status,
            2);

  // A new workspace names no client: the paths are the files' own.
  r = zunt({QStringLiteral("join"), QStringLiteral("Andromeda"), QStringLiteral("Lyra")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, dir(QStringLiteral("Andromeda/Lyra/003-Lyra.rep")) + u'\n' +
                       dir(QStringLiteral("Andromeda/Vega/003-Vega.rep")) + u'\n');
  // A Windows client is given the paths as wine shows them.
  dir.Write(QStringLiteral("Zunt.ini"), "[GCOMM]\r\nFileNameEXE=C:\\GComm\\GComm.exe\r\n");
  const auto wine = [](QString path) { return QStringLiteral("Z:") + path.replace(u'/', u'\\'); };
  r = zunt({QStringLiteral("join"), QStringLiteral("Andromeda"), QStringLiteral("Lyra")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, wine(dir(QStringLiteral("Andromeda/Lyra/003-Lyra.rep"))) + u'\n' +
                       wine(dir(QStringLiteral("Andromeda/Vega/003-Vega.rep"))) + u'\n');
  EXPECT_TRUE(dir.Exists(QStringLiteral("~ListRep.!!!")));
  EXPECT_EQ(zunt({QStringLiteral("join"), QStringLiteral("Andromeda"), QStringLiteral("Orion")}).status, 1);
}

TEST(CommandLine, AWrongCommandPrintsTheUsageAndStartsNoWindow) {
  test::TempFolder runtime;
  struct Case {
    QStringList arguments;
    const char* says;
  } cases[] = {
      {{QStringLiteral("fly"), QStringLiteral("new")}, "Неизвестная команда : fly"},
      {{QStringLiteral("letter"), QStringLiteral("new")}, "Использование"},
      {{QStringLiteral("letter"), QStringLiteral("reply"), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("x")},
       "Неверный номер письма : x"},
      {{QStringLiteral("--bogus")}, "Неизвестный параметр : --bogus"},
      {{QStringLiteral("import"), QStringLiteral("--fast")}, "Неизвестный параметр : --fast"},
      {{QStringLiteral("import"), QStringLiteral("--workspace")}, "После --workspace нужен каталог"},
      {{QStringLiteral("identify")}, "Использование"},
  };
  for (const Case& c : cases) {
    const Ran r = Zunt(c.arguments, runtime.path());
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Использование: zunt"))) << c.says;
    EXPECT_TRUE(r.out.isEmpty()) << c.says;
  }
}

// The verbs a usage lists: the lower-case words after "zunt" that open each
// synopsis ("zunt order new ИГРА ..." gives "order new").
QStringList UsageVerbs(const QString& usage) {
  QStringList verbs;
  for (QString line : usage.split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(QStringLiteral("Использование: "))) line = line.mid(15);
    if (!line.startsWith(QLatin1String("zunt "))) continue;
    QStringList words;
    for (const QString& w : line.split(u' ').mid(1)) {
      if (w.isEmpty() || !std::all_of(w.begin(), w.end(), [](QChar ch) { return ch >= u'a' && ch <= u'z'; })) break;
      words << w;
    }
    if (!words.isEmpty()) verbs << words.join(u' ');
  }
  return verbs;
}

// The verbs of the manual page: the bold words that open each entry of
// КОМАНДЫ (a flag's entry, inside .RS, is not one).
QStringList ManPageVerbs(const QString& page) {
  QStringList verbs;
  const QString section = page.section(QStringLiteral(".SH КОМАНДЫ\n"), 1).section(QStringLiteral("\n.SH"), 0, 0);
  const QStringList lines = section.split(u'\n');
  static const QRegularExpression bold(QStringLiteral("^\\\\fB([a-z]+)\\\\fR ?"));
  bool inFlags = false;
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == QLatin1String(".RS")) inFlags = true;
    if (lines[i] == QLatin1String(".RE")) inFlags = false;
    if (inFlags || lines[i] != QLatin1String(".TP")) continue;
    QString entry = lines[i + 1];
    QStringList words;
    for (auto m = bold.match(entry); m.hasMatch(); m = bold.match(entry)) {
      words << m.captured(1);
      entry = entry.mid(m.capturedLength());
    }
    verbs << words.join(u' ');
  }
  return verbs;
}

TEST(CommandLine, HelpTheWrongCommandsUsageAndTheManualPageListTheVerbsOfTheTable) {
  QStringList table;
  for (const VerbRow& row : VerbTable()) table << row.Words();
  test::TempFolder runtime;
  const Ran help = Zunt({QStringLiteral("--help")}, runtime.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(UsageVerbs(help.out), table) << help.out.toStdString();
  const Ran wrong = Zunt({QStringLiteral("fly")}, runtime.path());
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, QStringLiteral("Неизвестная команда : fly\n") + help.out);

  QFile man(QStringLiteral(ZUNT_MAN_PAGE));
  ASSERT_TRUE(man.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(man.readAll());
  EXPECT_EQ(ManPageVerbs(page), table);
  EXPECT_FALSE(page.contains(u'@')) << "a placeholder of the template is left";
  // Every writing verb is named where the page says the window carries them out.
  const QString handedOver = page.section(QStringLiteral("команды, которые пишут ("), 1).section(u')', 0, 0);
  for (const VerbRow& row : VerbTable())
    if (row.Writes()) {
      EXPECT_TRUE(handedOver.contains(QStringLiteral("\\fB") + row.name)) << row.Words().toStdString();
    }
  for (const char* reading : {"identify", "header", "players", "turns", "list"})
    EXPECT_FALSE(handedOver.contains(QString::fromLatin1(reading))) << reading;
}

// A flag the verb does not know stops the command before the workspace is
// touched, with the usage.
TEST(CommandLine, AFlagUnknownToTheVerbIsAWrongCommand) {
  test::TempFolder runtime;
  const QString draco = kCorpus + QStringLiteral("/Andromeda/turn004/Draco.rep");
  struct Case {
    QStringList words;
    const char* flag;
  } cases[] = {
      {{QStringLiteral("header"), QStringLiteral("--create-games"), draco}, "--create-games"},
      {{QStringLiteral("import"), QStringLiteral("--create-game")}, "--create-game"},
      {{QStringLiteral("order"), QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("7"),
        QStringLiteral("--overwrite")},
       "--overwrite"},
      {{QStringLiteral("letter"), QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("--text"),
        QStringLiteral("x")},
       "--text"},
      {{QStringLiteral("turns"), QStringLiteral("--query")}, "--query"},
      {{QStringLiteral("remind"), QStringLiteral("list"), QStringLiteral("--all")}, "--all"},
  };
  for (const Case& c : cases) {
    test::TempFolder ws;
    const Ran r = Zunt(c.words + QStringList{QStringLiteral("--workspace"), ws.path()}, runtime.path());
    EXPECT_EQ(r.status, 2) << c.flag;
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Неизвестный параметр : ") + QString::fromLatin1(c.flag) +
                                 QStringLiteral("\nИспользование: zunt")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << c.flag;
    EXPECT_TRUE(QDir(ws.path()).isEmpty()) << c.flag;
  }
}

// --workspace DIR (or --workspace=DIR) before the verb, between the verb and
// its sub-verb, or after it: a writing and a reading verb both use DIR.
TEST(CommandLine, TheWorkspaceMayStandAnywhereAroundTheVerb) {
  test::TempFolder runtime;
  const QStringList add{QStringLiteral("remind"), QStringLiteral("add"), QStringLiteral("01.01.2099"),
                        QStringLiteral("10:00"), QStringLiteral("x")};
  const QStringList list{QStringLiteral("remind"), QStringLiteral("list")};
  const QString line = QStringLiteral("[+] 01.01.2099|>10:00|>x\n");
  for (const qsizetype at : {0, 1, -1}) {
    for (const bool joined : {false, true}) {
      test::TempFolder ws;
      const auto placed = [&](QStringList words) {
        const QStringList option = joined ? QStringList{QStringLiteral("--workspace=") + ws.path()}
                                          : QStringList{QStringLiteral("--workspace"), ws.path()};
        const qsizetype i = at < 0 ? words.size() : at;
        return words.mid(0, i) + option + words.mid(i);
      };
      Ran r = Zunt(placed(add), runtime.path());
      EXPECT_EQ(r.status, 0) << at << joined << r.err.toStdString();
      EXPECT_EQ(r.out, line) << at << joined;
      EXPECT_TRUE(ws.Exists(QStringLiteral("!Alarm.txt"))) << at << joined;
      r = Zunt(placed(list), runtime.path());
      EXPECT_EQ(r.status, 0) << at << joined << r.err.toStdString();
      EXPECT_EQ(r.out, line) << at << joined;
    }
  }
}

TEST(ProgramArguments, TellTheWindowFromAVerbWhereverTheWorkspaceStands) {
  using Mode = ProgramArguments::Mode;
  struct Case {
    QStringList words;
    Mode mode;
    const char* verb;
    QStringList rest;
    const char* workspace;
  } cases[] = {
      {{}, Mode::Window, "", {}, nullptr},
      {{QStringLiteral("--workspace"), QStringLiteral("/w"), QStringLiteral("import"), QStringLiteral("--skip")},
       Mode::Verb, "import", {QStringLiteral("--skip")}, "/w"},
      {{QStringLiteral("import"), QStringLiteral("--workspace=/w")}, Mode::Verb, "import", {}, "/w"},
      {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--quit-when-idle")}, Mode::Window, "", {},
       nullptr},
      {{QStringLiteral("--help")}, Mode::Help, "", {}, nullptr},
      {{QStringLiteral("fly")}, Mode::Wrong, "", {}, nullptr},
      {{QStringLiteral("letter"), QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("R")}, Mode::Verb, "letter",
       {QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("R")}, nullptr},
      {{QStringLiteral("--quit-when-idle"), QStringLiteral("extra")}, Mode::Wrong, "", {}, nullptr},
  };
  for (const Case& c : cases) {
    const ProgramArguments a = ParseProgramArguments(c.words);
    EXPECT_EQ(a.mode, c.mode) << c.words.join(u' ').toStdString();
    EXPECT_EQ(a.verb, QString::fromLatin1(c.verb));
    EXPECT_EQ(a.rest, c.rest);
    EXPECT_EQ(a.workspace, c.workspace ? std::optional<QString>(QString::fromLatin1(c.workspace)) : std::nullopt);
  }
  EXPECT_TRUE(ParseProgramArguments({QStringLiteral("--quit-when-idle")}).quitWhenIdle);

  // Files named without a verb are opened by the window; a name that is no
  // file is refused before any window.
  test::TempFolder dir;
  dir.Write(QStringLiteral("turn 5.eml"), "From: server\r\n\r\n");
  const ProgramArguments opened =
      ParseProgramArguments({dir(QStringLiteral("turn 5.eml")), QStringLiteral("-platform"), QStringLiteral("xcb")});
  EXPECT_EQ(opened.mode, Mode::Window);
  EXPECT_EQ(opened.files, QStringList{dir(QStringLiteral("turn 5.eml"))});
  EXPECT_EQ(opened.unparsed, (QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")}));
  const ProgramArguments missing =
      ParseProgramArguments({dir(QStringLiteral("turn 5.eml")), dir(QStringLiteral("gone.eml"))});
  EXPECT_EQ(missing.mode, Mode::Wrong);
  EXPECT_EQ(missing.error, QStringLiteral("Файл не найден : \"%1\"").arg(dir(QStringLiteral("gone.eml"))));
  EXPECT_EQ(ParseProgramArguments({dir.path()}).mode, Mode::Wrong);  // a folder is no file to open
}

TEST(CommandLine, TheWorkspaceMayBeNamedBeforeTheVerb) {
  test::TempFolder dir;
  test::TempFolder runtime;
  const Ran r = Zunt({QStringLiteral("--workspace"), dir.path(), QStringLiteral("import")}, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("Разложено отчетов: 0, оставлено в \"!!Import\": 0\n"));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Zunt.db")));
}

// While the window runs, a mail filter's import is carried out by the window,
// which then shows the filed report; the output comes back to the filter.
TEST_F(CommandLineImport, WhileTheWindowRunsTheImportIsHandedToIt) {
  NewGameNamed(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Vega"));
  session.reset();
  test::TempFolder runtime;
  QProcess window;
  ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path()));

  dir.Write(QStringLiteral("!!Import/vega.rep"), test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 7));
  const Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()}, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("vega.rep\tfiled\t") + dir(QStringLiteral("Andromeda/Vega/007-vega.rep")) +
                       QStringLiteral("\nРазложено отчетов: 1, оставлено в \"!!Import\": 0\n"));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/007-vega.rep")));

  // Run from cron or sudo, with another runtime folder, it is handed over all the same.
  dir.Write(QStringLiteral("!!Import/vega8.rep"), test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 8));
  test::TempFolder otherRuntime;
  const Ran fromCron = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()}, otherRuntime.path());
  EXPECT_EQ(fromCron.status, 0) << fromCron.err.toStdString();
  EXPECT_TRUE(fromCron.out.startsWith(QStringLiteral("vega8.rep\tfiled\t"))) << fromCron.out.toStdString();

  // Another workspace is not held by the window: it is worked on at once.
  test::TempFolder other;
  other.Write(QStringLiteral("!!Import/x.rep"), "not a report\r\n");
  const Ran elsewhere = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), other.path()}, runtime.path());
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(other(QStringLiteral("Zunt.db"))));
  EXPECT_TRUE(elsewhere.out.contains(QStringLiteral("x.rep\tunknown-game"))) << elsewhere.out.toStdString();

  EXPECT_EQ(Zunt({QStringLiteral("import"), QStringLiteral("--bad"), QStringLiteral("--workspace"), dir.path()},
                 runtime.path())
                .status,
            2);

  // A file opened with the program ("Open with", the menu entry's %F) is
  // imported by the window; the file opened stays where it was.
  test::TempFolder downloads;
  downloads.Write(QStringLiteral("vega9.txt"), test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 9));
  const Ran opened = Zunt({QStringLiteral("--workspace"), dir.path(), downloads(QStringLiteral("vega9.txt"))}, runtime.path());
  EXPECT_EQ(opened.status, 0) << opened.err.toStdString();
  EXPECT_EQ(opened.out, QStringLiteral("vega9.txt\tfiled\t") + dir(QStringLiteral("Andromeda/Vega/009-vega9.rep")) +
                            QStringLiteral("\nРазложено отчетов: 1, оставлено в \"!!Import\": 0\n"));
  EXPECT_TRUE(downloads.Exists(QStringLiteral("vega9.txt")));

  window.terminate();
  ASSERT_TRUE(window.waitForFinished(30000));
  EXPECT_EQ(window.exitCode(), 0);
  EXPECT_FALSE(dir.Exists(QStringLiteral("Zunt.socket")));
  Start();  // the window's refresh advanced the game to the report's turn
  SelectGame(QStringLiteral("Andromeda"));
  EXPECT_EQ(T().games.Integer(QStringLiteral("NUMTURN")), 9);
}

// Another copy holds the workspace and answers nothing: a mail filter is told
// to try again later.
TEST(CommandLine, ABusyWorkspaceIsATemporaryFailure) {
  test::TempFolder dir;
  test::TempFolder runtime;
  QLockFile held(dir(QStringLiteral("Zunt.lock")));
  ASSERT_TRUE(held.tryLock(0));
  dir.Write(QStringLiteral("!!Import/vega.rep"), "Vega Report for Galaxy PLUS Andromeda Turn 1\r\n");
  // Waiting a second for the lock instead of a minute.
  const Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()}, runtime.path(), 0,
                     std::nullopt, QStringLiteral("1000"));
  EXPECT_EQ(r.status, 75);
  EXPECT_EQ(r.err, QStringLiteral("Рабочий каталог занят другой копией программы\n"));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/vega.rep")));
  EXPECT_FALSE(dir.Exists(QStringLiteral("Zunt.db")));
}

// A mail server delivering six messages at once starts six runs: each
// waits for the one before it, and none is lost.
TEST_F(CommandLineImport, RunsStartedAtOnceTakeTheWorkspaceInTurn) {
  NewGameNamed(QStringLiteral("G"));
  QStringList races;
  for (int i = 1; i <= 6; ++i) races << QStringLiteral("Race%1").arg(i);
  for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  for (const QString& race : races) AddRace(race);
  session.reset();
  dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  for (qsizetype i = 0; i < races.size(); ++i)
    dir.Write(QStringLiteral("!!Import/%1.rep").arg(races[i]), test::ReportText(races[i], QStringLiteral("G"), int(i) + 1));
  test::TempFolder runtime;
  const QStringList ws{QStringLiteral("--workspace"), dir.path()};
  const QList<QStringList> runs = {
      QStringList{QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")},
      QStringList{QStringLiteral("import")}};
  for (const QStringList& run : runs) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < 6; ++i) {
      auto& p = processes.emplace_back(std::make_unique<QProcess>());
      p->setProcessEnvironment(ZuntEnvironment(runtime.path()));
      p->start(QStringLiteral(ZUNT_BINARY), run + ws);
      p->write(QStringLiteral("Письмо %1\n").arg(i).toUtf8());
      p->closeWriteChannel();
    }
    for (auto& p : processes) {
      const Ran r = Finished(*p);
      EXPECT_EQ(r.status, 0) << run.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
  }
  for (qsizetype i = 0; i < races.size(); ++i)
    EXPECT_TRUE(dir.Exists(QStringLiteral("G/%1/%2-%1.rep").arg(races[i], IntToPadded(int(i) + 1, 3, u'0'))))
        << races[i].toStdString();
  EXPECT_TRUE(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files).isEmpty());
  Start();
  EXPECT_EQ(CountRows(QStringLiteral("Mails"), QStringLiteral("WHERE RACESLAVE = ? AND ITSIN = 1"), {QStringLiteral("Lyra")}), 6);
}

// Another run holds the workspace: the verb waits for it to let go, however
// it lets go (done, or killed and its lock left behind), then does its work.
TEST_F(CommandLineImport, AWritingVerbWaitsForTheRunThatHoldsTheWorkspace) {
  NewGameNamed(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Vega"));
  session.reset();
  test::TempFolder runtime;
  for (const bool killed : {false, true}) {
    const int turn = killed ? 2 : 1;
    dir.Write(QStringLiteral("!!Import/vega.rep"), test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), turn));
    QProcess holder;
    holder.start(QStringLiteral(LOCK_HOLDER), {dir(QStringLiteral("Zunt.lock"))});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine(), QByteArray("locked\n"));

    QProcess import;
    import.setProcessEnvironment(ZuntEnvironment(runtime.path()));
    import.start(QStringLiteral(ZUNT_BINARY), {QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()});
    ASSERT_TRUE(import.waitForStarted());
    // While the lock is held the verb neither gives up nor files anything.
    EXPECT_FALSE(import.waitForFinished(2000)) << import.readAllStandardError().toStdString();
    EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/vega.rep")));
    if (killed) {
      holder.kill();
    } else {
      holder.closeWriteChannel();
    }
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);
    const Ran r = Finished(import);
    EXPECT_EQ(r.status, 0) << killed << ": " << r.err.toStdString();
    EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/00%1-vega.rep").arg(turn))) << killed;
  }
}

TEST(CommandLine, ImportCreatesANewWorkspace) {
  test::TempFolder dir;
  test::TempFolder runtime;
  const QString ws = dir(QStringLiteral("new/ws"));
  Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace=") + ws}, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(ws + QStringLiteral("/Zunt.db")));
  EXPECT_TRUE(QFileInfo(ws + QStringLiteral("/!!Import")).isDir());
  EXPECT_EQ(Zunt({QStringLiteral("import"), QStringLiteral("--bogus")}, runtime.path()).status, 2);
}

// A mail filter records the letters as they arrive; replies and new letters
// are composed from the command line as the mail list composes them.
TEST_F(CommandLineImport, LettersAreRecordedAndComposed) {
  NewGameNamed(QStringLiteral("G"));
  for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  session.reset();
  test::TempFolder runtime;
  const auto zunt = [&](const QStringList& words, const std::optional<QByteArray>& input = std::nullopt) {
    return Zunt(QStringList{QStringLiteral("letter")} + words + QStringList{QStringLiteral("--workspace"), dir.path()},
                runtime.path(), 0, input);
  };
  // Without YourRace nothing is recorded.
  Ran r = zunt({QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")}, QByteArray("x"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Не задана Ваша Раса\n"));

  dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  for (const char* text : {"Привет, Vega!\n", "Ещё раз\n"}) {
    r = zunt({QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")}, QByteArray(text));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
  }
  EXPECT_EQ(r.out, QStringLiteral("2\n"));

  r = zunt({QStringLiteral("reply"), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("1")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("#mail G Lyra G \nПривет от расы Vega\n"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith(QStringLiteral("#end\n\n"))) << r.out.toStdString();
  r = zunt({QStringLiteral("reply"), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("3")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Бестолочь! Это не входящее письмо.\n"));
  r = zunt({QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("Orion")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Раса = \"Orion\" не найдена\n"));
  r = zunt({QStringLiteral("new"), QStringLiteral("Nowhere"), QStringLiteral("Lyra")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Такая игра = \"Nowhere\" не найдена !\n"));

  r = Zunt({QStringLiteral("export"), QStringLiteral("letters"), QStringLiteral("G"), QStringLiteral("Lyra"),
            QStringLiteral("--workspace"), dir.path()},
           runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  const QStringList paths = r.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(paths.size(), 3);
  for (const QString& path : paths) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_TRUE(paths[0].startsWith(dir(QStringLiteral("!!Export/G_m_Lyra_Vega_turn")))) << paths[0].toStdString();

  Start();
  EXPECT_EQ(CountRows(QStringLiteral("Mails"), QStringLiteral("WHERE RACESLAVE = 'Lyra' AND ITSIN = 1")), 2);
  EXPECT_EQ(CountRows(QStringLiteral("Mails"), QStringLiteral("WHERE RACESLAVE = 'Lyra' AND ITSIN = 0")), 1);
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE RACE = 'Lyra' AND YESLETTER = 0")), 1);
}

// A delivered message reads only its own game's record of the games list:
// it lands in that game, numbered after that game's letters, whichever game
// the list shows first, and a game the list does not hold is told as such.
TEST_F(CommandLineImport, ADeliveredMessageGoesToTheGameItNamesAmongOthers) {
  for (const char* game : {"A", "G"}) {
    NewGameNamed(QString::fromLatin1(game));
    for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  }
  session.reset();
  for (const char* game : {"A", "G"})
    dir.Write(QString::fromLatin1(game) + u'/' + QString::fromLatin1(game) + QStringLiteral(".ini"),
              "[NOW]\r\nYouRaceNow=Vega\r\n");
  test::TempFolder runtime;
  const auto deliver = [&](const char* channel, const QString& game, const char* race) {
    return Zunt({QString::fromLatin1(channel), QStringLiteral("incoming"), game, QString::fromLatin1(race),
                 QStringLiteral("--workspace"), dir.path()},
                runtime.path(), 0, QByteArray("Привет\n"));
  };
  const struct {
    const char* channel;
    QString game;
    const char* race;
    int status;
    QString out, err;
  } cases[] = {
      {"letter", QStringLiteral("A"), "Lyra", 0, QStringLiteral("1\n"), {}},
      {"letter", QStringLiteral("G"), "Lyra", 0, QStringLiteral("1\n"), {}},
      {"letter", QStringLiteral("G"), "Lyra", 0, QStringLiteral("2\n"), {}},
      {"wall", QStringLiteral("G"), "Lyra", 0, QStringLiteral("1\n"), {}},
      {"team", QStringLiteral("G"), "Ann", 0, QStringLiteral("1\n"), {}},
      {"letter", QStringLiteral("G"), "Orion", 1, {}, QStringLiteral("Раса = \"Orion\" не найдена\n")},
      {"letter", QStringLiteral("G "), "Lyra", 1, {}, QStringLiteral("Такая игра = \"G \" не найдена !\n")},
      {"wall", QStringLiteral("Nowhere"), "Lyra", 1, {}, QStringLiteral("Такая игра = \"Nowhere\" не найдена !\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.game.toStdString() + " " + c.race);
    const Ran r = deliver(c.channel, c.game, c.race);
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  Start();
  EXPECT_EQ(CountRows(QStringLiteral("Mails"), QStringLiteral("WHERE GAME = 'G' AND RACESLAVE = 'Lyra' AND ITSIN = 1")), 2);
  EXPECT_EQ(CountRows(QStringLiteral("Mails"), QStringLiteral("WHERE GAME = 'A'")), 1);
  EXPECT_EQ(CountRows(QStringLiteral("Wall"), QStringLiteral("WHERE GAME = 'G'")), 1);
  EXPECT_EQ(CountRows(QStringLiteral("Team"), QStringLiteral("WHERE GAME = 'G'")), 1);
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE GAME = 'G' AND RACE = 'Lyra' AND YESLETTER = 1")), 1);
}

// A verb that only records a message leaves the turns lists an import left
// unwritten, and its note, to the next run that reads or writes them, which
// mends them; no delivered letter lists every game's folder.
TEST_F(CommandLineImport, TurnsListsLeftToMendWaitThroughDeliveredMessagesForTheNextRun) {
  Correspondence();
  // The run's own view of the race lists the latest report's turn; the
  // mending, every filed one's.
  for (int turn : {4, 5})
    dir.Write(QStringLiteral("G/Vega/00%1-vega.rep").arg(turn), test::ReportText(QStringLiteral("Vega"), QStringLiteral("G"), turn));
  const QString note = PendingTurnListsNote(ws, QStringLiteral("G"));
  WritePendingTurnListsNote(note);
  test::TempFolder runtime;
  const struct {
    QStringList words;
    const char* input;  // nullptr: none
    bool mended;
  } runs[] = {
      {{QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")}, "Привет\n", false},
      {{QStringLiteral("wall"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")}, "Всем\n", false},
      {{QStringLiteral("letter"), QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("Lyra")}, nullptr, true},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.words.join(u' ').toStdString());
    const Ran r = Zunt(run.words + QStringList{QStringLiteral("--workspace"), dir.path()}, runtime.path(), 0,
                       run.input ? std::optional<QByteArray>(QByteArray(run.input)) : std::nullopt);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QFileInfo::exists(note), !run.mended);
    EXPECT_EQ(ReadTurnList(TurnListFile(ws, QStringLiteral("G"), QStringLiteral("Vega"))).contains(QStringLiteral("Turn=004")),
              run.mended);
  }
}

// A filter that pipes nothing (or only blanks) is told so: exit 1, nothing
// recorded, and no race owed a reply.
TEST_F(CommandLineImport, AnEmptyIncomingTextIsRefusedAndNothingRecorded) {
  NewGameNamed(QStringLiteral("G"));
  for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  session.reset();
  dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  test::TempFolder runtime;
  const struct {
    const char* channel;
    const char* message;
  } channels[] = {{"letter", "Пустое письмо: текст не получен, ничего не записано\n"},
                  {"wall", "Пустое сообщение: текст не получен, ничего не записано\n"},
                  {"team", "Пустое сообщение: текст не получен, ничего не записано\n"}};
  for (const auto& c : channels) {
    for (const QByteArray& input : {QByteArray(), QByteArray(" \r\n\t\n  ")}) {
      const Ran r = Zunt({QString::fromLatin1(c.channel), QStringLiteral("incoming"), QStringLiteral("G"),
                          QStringLiteral("Lyra"), QStringLiteral("--workspace"), dir.path()},
                         runtime.path(), 0, input);
      EXPECT_EQ(r.status, 1) << c.channel << " " << input.toStdString();
      EXPECT_EQ(r.err, QString::fromUtf8(c.message)) << c.channel;
      EXPECT_EQ(r.out, QString()) << c.channel;
    }
    // Given as --text, the same.
    const Ran r = Zunt({QString::fromLatin1(c.channel), QStringLiteral("incoming"), QStringLiteral("G"),
                        QStringLiteral("Lyra"), QStringLiteral("--text"), QStringLiteral(" "), QStringLiteral("--workspace"),
                        dir.path()},
                       runtime.path());
    EXPECT_EQ(r.status, 1) << c.channel;
  }
  Start();
  for (const char* table : {"Mails", "Wall", "Team"}) EXPECT_EQ(CountRows(QString::fromLatin1(table)), 0) << table;
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE YESLETTER = 1")), 0);
}

// The verb fed by a writer that never ends (a letter of 1 GB, or more). Its
// exit status is zunt's when the writer was cut off, which tells that zunt
// stopped reading before the end; else 100 more than zunt's.
Ran FedEndlessly(const QStringList& arguments, const QString& runtime) {
  QProcess p;
  p.setProcessEnvironment(ZuntEnvironment(runtime));
  p.start(QStringLiteral("bash"),
          QStringList{QStringLiteral("-c"),
                      QStringLiteral("yes 'Строка письма без конца' | \"$0\" \"$@\"; s=(\"${PIPESTATUS[@]}\"); "
                                     "exit $(( s[0] == 141 ? s[1] : 100 + s[1] ))"),
                      QStringLiteral(ZUNT_BINARY)} +
              arguments);
  return Finished(p);
}

// A letter, wall or team message without end is refused at 4 MB, before it
// is read whole, by this run and, with a window open, before it reaches the
// window; the window takes the next letter as any, and closes as always.
TEST_F(CommandLineImport, AnEndlessLetterIsRefusedAt4MegabytesAndJamsNothing) {
  Correspondence("[NOW]\r\nYouRaceNow=Vega\r\nYourNickInTeamNow=Bob\r\n");
  test::TempFolder runtime;
  const auto verb = [&](const char* channel, const char* sender) {
    return QStringList{QString::fromLatin1(channel), QStringLiteral("incoming"), QStringLiteral("G"),
                       QString::fromLatin1(sender), QStringLiteral("--workspace"), dir.path()};
  };
  const auto refuseEach = [&](const char* how) {
    for (const auto& [channel, sender] : {std::pair{"letter", "Lyra"}, {"wall", "Lyra"}, {"team", "Ann"}}) {
      const Ran r = FedEndlessly(verb(channel, sender), runtime.path());
      EXPECT_EQ(r.status, 1) << how << " " << channel << ": " << r.err.toStdString();
      EXPECT_EQ(r.err, QStringLiteral("Письмо больше 4 МБ — не записано\n")) << how << " " << channel;
    }
  };
  refuseEach("alone");
  QProcess window;
  ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path()));
  refuseEach("beside the window");
  const Ran r = Zunt(verb("letter", "Lyra"), runtime.path(), 0, QByteArray("Короткое письмо\n"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("1\n"));
  window.terminate();
  ASSERT_TRUE(window.waitForFinished(30000));
  EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
  Start();
  EXPECT_EQ(CountRows(QStringLiteral("Mails")), 1);
  EXPECT_EQ(CountRows(QStringLiteral("Wall")) + CountRows(QStringLiteral("Team")), 0);
}

// A request to the window longer than it takes (64 MB, no end of line yet)
// is answered at once with exit 1, and the window goes on serving verbs.
TEST_F(CommandLineImport, TheWindowRefusesARequestTooLongForItAndGoesOnWorking) {
  Correspondence();
  test::TempFolder runtime;
  QProcess window;
  ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path()));
  {
    QLocalSocket socket;
    socket.connectToServer(dir(QStringLiteral("Zunt.socket")));
    ASSERT_TRUE(socket.waitForConnected(10000));
    socket.write("{\"verb\":\"letter\",\"arguments\":[\"incoming\",\"G\",\"Lyra\",\"--text\",\"");
    const QByteArray block(1 << 20, 'a');
    for (int i = 0; i < 65 && socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine(); ++i) {
      socket.write(block);
      while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine())
        socket.waitForBytesWritten(1000);
    }
    for (int i = 0; i < 100 && !socket.canReadLine(); ++i) socket.waitForReadyRead(100);
    ASSERT_TRUE(socket.canReadLine());
    const QJsonObject reply = QJsonDocument::fromJson(socket.readLine()).object();
    EXPECT_EQ(reply.value(QStringLiteral("status")).toInt(), 1);
    EXPECT_EQ(reply.value(QStringLiteral("err")).toArray().first().toString(),
              QStringLiteral("Команда, переданная окну, больше 64 МБ — не выполнена"));
  }
  const Ran r = Zunt({QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"),
                      QStringLiteral("--workspace"), dir.path()},
                     runtime.path(), 0, QByteArray("Письмо после\n"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  window.terminate();
  ASSERT_TRUE(window.waitForFinished(30000));
  EXPECT_EQ(window.exitCode(), 0);
  Start();
  EXPECT_EQ(CountRows(QStringLiteral("Mails")), 1);
}

// A disk that fills at any point of the letter's writing (a file-size
// limit, swept in steps of 8 KB; the search index writes the text a
// second time): exit 0 exactly when the letter is stored
// whole with the mark that its race is owed a reply, else exit 1 and neither
// (a mail filter that retries never gets a letter twice).
TEST_F(CommandLineImport, UnderAFullDiskTheExitStatusSaysWhetherTheLetterIsStored) {
  Correspondence();
  test::TempFolder runtime;
  const QByteArray text = QByteArray("A line of the letter, one of many.\n").repeated(3000);
  const QString w = dir.path();
  const QString count = QStringLiteral("SELECT COUNT(*) FROM Mails");
  const QString mark = QStringLiteral("SELECT YESLETTER FROM Races WHERE RACE = 'Lyra'");
  int stored = 0, refused = 0;
  for (qint64 kb = 8; kb <= 480; kb += 8) {
    SCOPED_TRACE(kb);
    StoreSql(w, QStringLiteral("UPDATE Races SET YESLETTER = 0"));
    const int before = StoreSql(w, count).value(0).toInt();
    const Ran r = Zunt({QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"),
                        QStringLiteral("--workspace"), w},
                       runtime.path(), kb, text);
    const int added = StoreSql(w, count).value(0).toInt() - before;
    if (r.status == 0) {
      ++stored;
      EXPECT_EQ(added, 1);
      EXPECT_EQ(StoreSql(w, mark), QStringList{QStringLiteral("1")});
      EXPECT_EQ(StoreSql(w, QStringLiteral("SELECT length(MAIL) FROM Mails ORDER BY rowid DESC LIMIT 1")),
                QStringList{QString::number(3000 * 34 + 2999 * 2)});
    } else {
      ++refused;
      EXPECT_EQ(r.status, 1) << r.err.toStdString();
      EXPECT_EQ(added, 0);
      EXPECT_EQ(StoreSql(w, mark), QStringList{QStringLiteral("0")});
    }
  }
  // The sweep met both ends.
  EXPECT_GT(stored, 0);
  EXPECT_GT(refused, 0);
}

// Bytes overwritten in the middle of a real store, and a run killed holding
// the workspace (only such a run can leave damage behind): the next writing
// verb checks the store, names the file, offers what the window will do,
// exits 1 and leaves it as it was.
TEST_F(CommandLineImport, ADamagedStoreIsNamedAndLeftAsItWas) {
  NewGameNamed(QStringLiteral("G"));
  for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  S().yourRace = QStringLiteral("Vega");
  for (int i = 0; i < 300; ++i)
    T().mails.Append({QStringLiteral("G"), i + 1, QStringLiteral("Vega"), QStringLiteral("Lyra"), QStringLiteral("Lyra"),
                      QStringLiteral("Vega"), 1, QDate(2002, 4, 6), QString(), 1, QStringLiteral("строка ").repeated(300)});
  session.reset();
  dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  {
    QFile f(dir(QStringLiteral("Zunt.db")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2 / 4096 * 4096);
    f.write(QByteArray(4 * 4096, '\x5A'));
  }
  const QByteArray damaged = dir.Read(QStringLiteral("Zunt.db"));
  QProcess holder;
  holder.start(QStringLiteral(LOCK_HOLDER), {dir(QStringLiteral("Zunt.lock"))});
  ASSERT_TRUE(holder.waitForReadyRead(30000));
  ASSERT_EQ(holder.readLine(), QByteArray("locked\n"));
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(30000));
  ASSERT_TRUE(dir.Exists(QStringLiteral("Zunt.lock")));
  test::TempFolder runtime;
  const Ran r = Zunt({QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"),
                      QStringLiteral("--workspace"), dir.path()},
                     runtime.path(), 0, QByteArray("Письмо\n"));
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("База данных \"") + dir(QStringLiteral("Zunt.db")) +
                               QStringLiteral("\" повреждена : ")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.endsWith(QStringLiteral("При запуске программа предложит сохранить его копию и восстановить из "
                                            "него все, что удастся.\n")))
      << r.err.toStdString();
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db")), damaged);
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Zunt.db.damaged*")}, QDir::Files), QStringList());
}

QByteArray MailFixture(const char* name) {
  QFile f(QStringLiteral(ZUNT_MAIL_FIXTURES "/") + QString::fromLatin1(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a table's last row, read from the workspace's SQLite file
// itself; its line ends as LF.
QString LastStoredText(const QString& workspace, const QString& table, const QString& column) {
  const QString connection = QStringLiteral("stored-text-reader");
  QString text;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(workspace + QStringLiteral("/Zunt.db"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid DESC LIMIT 1").arg(column, table)) && q.next())
        text = q.value(0).toString();
    }
  }
  QSqlDatabase::removeDatabase(connection);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// The store's files hold no trace of the relay letter's password, in any
// of the forms the messages carry it.
void ExpectNoPasswordInTheStore(const test::TempFolder& dir, const std::string& what) {
  const QString password = QStringLiteral("секрет");
  const QList<QByteArray> forms = {password.toUtf8(), EncodeCp1251(password), QByteArray("\xd3\xc5\xcb\xd2\xc5\xd4"),
                                   QByteArray("=F1=E5=EA=F0=E5=F2")};
  for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("Zunt.db*")}, QDir::Files)) {
    QFile f(dir(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = f.readAll();
    for (const QByteArray& form : forms) EXPECT_FALSE(bytes.contains(form)) << what << " in " << name.toStdString();
  }
}

// A mail filter pipes a whole message (any charset and transfer encoding,
// perhaps behind an mbox "From " line) or a plain text: the letter's own
// text is stored, decoded, without the password line, from standard input
// or --text, by this run or by the window it hands the verb to.
TEST_F(CommandLineImport, IncomingTextsAreDecodedFromMessagesAndPlainText) {
  NewGameNamed(QStringLiteral("G"));
  for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  session.reset();
  dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  test::TempFolder runtime;
  const QString relay = QStringLiteral("Привет, Лупус!\nПредлагаю мир на десять ходов.");
  const QByteArray koi8r = MailFixture("relay_koi8r.eml");
  const QByteArray cp1251Qp = MailFixture("relay_cp1251_qp.eml");
  ASSERT_FALSE(koi8r.isEmpty());
  ASSERT_FALSE(cp1251Qp.isEmpty());
  const QByteArray envelope("From lupus@example.org Tue Dec  1 10:30:00 2026\n");
  // "Привет, мир" in Windows-1251, byte by byte.
  const QByteArray plainCp1251("\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0\r\n");
  const struct {
    const char* what;
    const char* channel;
    const char* sender;
    const char* table;
    const char* column;
    QByteArray input;
    bool asTextFlag;
    QString stored;
  } cases[] = {
      {"KOI8-R relay message", "letter", "Lyra", "Mails", "MAIL", koi8r, false, relay},
      {"behind an mbox line", "letter", "Lyra", "Mails", "MAIL", envelope + koi8r, false, relay},
      {"Windows-1251 quoted-printable", "letter", "Lyra", "Mails", "MAIL", cp1251Qp, false, relay},
      {"plain Windows-1251", "letter", "Lyra", "Mails", "MAIL", plainCp1251, false, QStringLiteral("Привет, мир")},
      {"plain UTF-8", "letter", "Lyra", "Mails", "MAIL", QByteArray("Ёжик\nи щука\n"), false,
       QStringLiteral("Ёжик\nи щука")},
      {"message as --text", "letter", "Lyra", "Mails", "MAIL", MailFixture("alternative.eml"), true,
       QStringLiteral("Простой текст письма.")},
      {"wall, KOI8-R relay message", "wall", "Lyra", "Wall", "WALL", koi8r, false, relay},
      {"team, Windows-1251 quoted-printable", "team", "Ann", "Team", "MAIL", cp1251Qp, false, relay},
      {"team, plain Windows-1251", "team", "Ann", "Team", "MAIL", plainCp1251, false, QStringLiteral("Привет, мир")},
  };
  // A letter's lines are stored joined, the wall's and team's each ended.
  const auto storedAs = [](const auto& c) {
    return QByteArray(c.table) == "Mails" ? c.stored : c.stored + u'\n';
  };
  const auto run = [&](const auto& c) {
    QStringList words{QString::fromLatin1(c.channel), QStringLiteral("incoming"), QStringLiteral("G"),
                      QString::fromLatin1(c.sender), QStringLiteral("--workspace"), dir.path()};
    if (c.asTextFlag) words << kTextFlag << QString::fromUtf8(c.input);
    return Zunt(words, runtime.path(), 0, c.asTextFlag ? std::nullopt : std::optional<QByteArray>(c.input));
  };
  for (const auto& c : cases) {
    const Ran r = run(c);
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err.toStdString();
    EXPECT_EQ(LastStoredText(dir.path(), QString::fromLatin1(c.table), QString::fromLatin1(c.column)), storedAs(c))
        << c.what;
  }

  // The same through a running window: the text is decoded here and
  // handed over as --text.
  QProcess window;
  ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path()));
  for (const auto& c : cases) {
    const Ran r = run(c);
    EXPECT_EQ(r.status, 0) << "handed over, " << c.what << ": " << r.err.toStdString();
    EXPECT_EQ(LastStoredText(dir.path(), QString::fromLatin1(c.table), QString::fromLatin1(c.column)), storedAs(c))
        << "handed over, " << c.what;
  }
  window.terminate();
  ASSERT_TRUE(window.waitForFinished(30000));
  EXPECT_EQ(window.exitCode(), 0);
  ExpectNoPasswordInTheStore(dir, "after the runs");
}

// A message that holds nothing but the password line is no letter.
TEST_F(CommandLineImport, AMessageWithNothingButThePasswordLineIsRefused) {
  NewGameNamed(QStringLiteral("G"));
  for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  session.reset();
  dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  test::TempFolder runtime;
  const QByteArray message = MailFixture("relay_password_only.eml");
  ASSERT_FALSE(message.isEmpty());
  const struct {
    const char* channel;
    const char* error;
  } channels[] = {{"letter", "Пустое письмо: текст не получен, ничего не записано\n"},
                  {"wall", "Пустое сообщение: текст не получен, ничего не записано\n"},
                  {"team", "Пустое сообщение: текст не получен, ничего не записано\n"}};
  for (const auto& c : channels) {
    const Ran r = Zunt({QString::fromLatin1(c.channel), QStringLiteral("incoming"), QStringLiteral("G"),
                        QStringLiteral("Lyra"), QStringLiteral("--workspace"), dir.path()},
                       runtime.path(), 0, message);
    EXPECT_EQ(r.status, 1) << c.channel;
    EXPECT_EQ(r.err, QString::fromUtf8(c.error)) << c.channel;
  }
  ExpectNoPasswordInTheStore(dir, "after the refusals");
  Start();
  for (const char* table : {"Mails", "Wall", "Team"}) EXPECT_EQ(CountRows(QString::fromLatin1(table)), 0) << table;
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE YESLETTER = 1")), 0);
}

// The wall and the team channel from the command line, as their lists
// record and compose them.
TEST_F(CommandLineImport, WallAndTeamMessagesAreRecordedAndComposed) {
  NewGameNamed(QStringLiteral("G"));
  for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
  session.reset();
  dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  test::TempFolder runtime;
  const auto zunt = [&](const QStringList& words, const std::optional<QByteArray>& input = std::nullopt) {
    return Zunt(words + QStringList{QStringLiteral("--workspace"), dir.path()}, runtime.path(), 0, input);
  };
  Ran r = zunt({QStringLiteral("wall"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")},
               QByteArray("Всем привет\n"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("1\n"));
  r = zunt({QStringLiteral("wall"), QStringLiteral("new"), QStringLiteral("G")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("#wall G \nПривет\n"))) << r.out.toStdString();
  r = zunt({QStringLiteral("wall"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Orion")},
           QByteArray("x"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Раса = \"Orion\" не найдена\n"));

  // A sender off the roster is fine; the player's nick is the race's.
  r = zunt({QStringLiteral("team"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Ann")},
           QByteArray("план\n"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("1\n"));
  r = zunt({QStringLiteral("team"), QStringLiteral("new"), QStringLiteral("G")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("   Vega [Vega]\n"))) << r.out.toStdString();
  r = zunt({QStringLiteral("team"), QStringLiteral("new"), QStringLiteral("Nowhere")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Такая игра = \"Nowhere\" не найдена !\n"));

  // Treaties of YourRace, and their export; a last turn that is no number
  // is refused as the dialog refuses it.
  r = zunt({QStringLiteral("treaty"), QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("x")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Это НЕ число = \"x\"\n"));
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  r = zunt({QStringLiteral("treaty"), QStringLiteral("new"), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("15")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("Договор между расами : Lyra и Vega\n"))) << r.out.toStdString();
  r = zunt({QStringLiteral("export"), QStringLiteral("treaties"), QStringLiteral("G")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(dir(QStringLiteral("!!Export/G_t_Vega_Lyra_[turn1=000_turn2=015]")))) << r.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(r.out.trimmed()));

  Start();
  EXPECT_EQ(CountRows(QStringLiteral("Wall"), QStringLiteral("WHERE GAME = 'G'")), 2);
  EXPECT_EQ(CountRows(QStringLiteral("Team"), QStringLiteral("WHERE GAME = 'G' AND RACEFROM = 'Ann' AND ITSIN = 1")), 1);
}

// "zunt turns" reads the games beside anything and prints their outlook.
TEST_F(CommandLineImport, TurnsListsTheGamesWithTheirOutlook) {
  NewGameNamed(QStringLiteral("Every"));
  T().games.SetValue(fields::kDateStart, QDate(2001, 1, 1));
  T().games.SetValue(fields::kTurns, QStringLiteral("1 2 3 4 5 6 7"));
  T().games.SetValue(fields::kTimeTurn, QStringLiteral("23:59"));
  T().games.Post();
  NewGameNamed(QStringLiteral("Never"));
  session.reset();
  test::TempFolder runtime;
  const QTime before = QTime::currentTime();
  const Ran r = Zunt({QStringLiteral("turns"), QStringLiteral("--workspace"), dir.path()}, runtime.path());
  const QTime after = QTime::currentTime();
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
  const QStringList every = lines[0].split(u'\t');
  ASSERT_EQ(every.size(), 3);
  EXPECT_EQ(every[0], QStringLiteral("Every -> [1 2 3 4 5 6 7] 23:59"));
  // Every day is a turn day: the turn is later today, except in its own
  // minute, when today's has come and the outlook tells of none.
  const QTime turn(23, 59);
  if (before < turn && after < turn && before <= after) {
    EXPECT_EQ(every[1], QStringLiteral("today"));
    EXPECT_GE(every[2].toInt(), 0);
  } else if (before >= turn && after >= turn) {
    EXPECT_EQ(every[1], QStringLiteral("-"));
  }
  EXPECT_EQ(lines[1], QStringLiteral("Never -> [] \t-\t"));
  EXPECT_EQ(Zunt({QStringLiteral("turns"), QStringLiteral("extra"), QStringLiteral("--workspace"), dir.path()}, runtime.path()).status, 2);
}

// Reminders from the command line: validated as the dialog validates them,
// added ticked, the message remembered; the list aged and left as it was.
TEST(CommandLine, RemindersAreAddedAndListed) {
  test::TempFolder dir, runtime;
  dir.Write(QStringLiteral("!Alarm.txt"),
            EncodeCp1251(QStringLiteral("[-] 01.01.1990|>10:00|>давнее\r\n[-] 01.01.2099|>10:00|>будущее\r\n")));
  const auto zunt = [&](const QStringList& words) {
    return Zunt(words + QStringList{QStringLiteral("--workspace"), dir.path()}, runtime.path());
  };
  Ran r = zunt({QStringLiteral("remind"), QStringLiteral("add"), QStringLiteral("01/02/2099"), QStringLiteral("09.30"),
                QStringLiteral("Сдать"), QStringLiteral("приказ")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("[+] 01.02.2099|>09:30|>Сдать приказ\n"));
  r = zunt({QStringLiteral("remind"), QStringLiteral("add"), QStringLiteral("1.2.03"), QStringLiteral("09:30"),
            QStringLiteral("x")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Бестолочь! Данные не корректны !!!\n"));
  const QByteArray before = dir.Read(QStringLiteral("!Alarm.txt"));
  r = zunt({QStringLiteral("remind"), QStringLiteral("list")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("[-] 01.01.2099|>10:00|>будущее\n[+] 01.02.2099|>09:30|>Сдать приказ\n"));
  EXPECT_EQ(dir.Read(QStringLiteral("!Alarm.txt")), before);
  EXPECT_EQ(dir.Read(QStringLiteral("!MyMess.txt")), EncodeCp1251(QStringLiteral("Сдать приказ\r\n")));
}

// What the reminder file cannot hold is refused with the dialog's message
// and writes nothing: a second reminder injected by a line break, a message
// the reader would drop, a date the due check cannot read.
TEST(CommandLine, ARemindersFileTakesOnlyWhatItCanHold) {
  test::TempFolder dir, runtime;
  const struct {
    const char* date;
    const char* message;
  } cases[] = {
      {"01.01.2099", "a\n[+] 01.01.2000|>00:00|>injected"},
      {"01.01.2099", "|>dropped"},
      {"01.01.2030 garbage", "due at once"},
  };
  for (const auto& c : cases) {
    const Ran r = Zunt({QStringLiteral("remind"), QStringLiteral("add"), QString::fromUtf8(c.date), QStringLiteral("10:00"),
                        QString::fromUtf8(c.message), QStringLiteral("--workspace"), dir.path()},
                       runtime.path());
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, QStringLiteral("Бестолочь! Данные не корректны !!!\n")) << c.message;
    EXPECT_FALSE(QFileInfo::exists(dir(QStringLiteral("!Alarm.txt")))) << c.message;
    EXPECT_FALSE(QFileInfo::exists(dir(QStringLiteral("!MyMess.txt")))) << c.message;
  }
}

}  // namespace
}  // namespace zunt
