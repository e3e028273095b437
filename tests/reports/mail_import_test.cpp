/*
 * Checks how mail messages become filed reports, whether they are saved into "!!Import", opened
 * with the program or received from a filter. The fixture makes a game with one race; its tests
 * supply message bytes, run a command through RunCommand, and compare the folders and dialogs with
 * what is expected. Importing takes two steps: ImportBuffer::Unpack places the reports found in a
 * message beside it, and ImportReports then files them. The tests at the end need no session and
 * call the helpers for quoting, mail detection and taken messages directly.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>

#include "commands/reports/import_buffer.h"
#include "commands/reports/mail_receiving.h"
#include "shell/console_seams.h"
#include "commands/reports/report_import.h"
#include "commands/session/refresh.h"
#include "app/atomic_file.h"
#include "app/errors.h"
#include "reports/mail_taken.h"
#include "reports/mail_unpacking.h"
#include "reports/report_fixture.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "texttools/cp1251.h"
#include "../mail/mail_test_data.h"

namespace zunt {
namespace {

using Outcome = ImportedFile::Outcome;

// The fixtures are those of the mail tests, so changing one there also changes what is expected
// here.
QByteArray MailFixture(const char* name) {
  return mailtest::Fixture(QStringLiteral("../mail/fixtures/") + QString::fromLatin1(name));
}

// The report text of the fixtures in Windows-1251, as the import files it.
QByteArray Report1251(int turn = 5, const QString& extraLine = {}) {
  // join() puts no newline after the last line, so one is added. Line ends are LF; a case that
  // expects CRLF has to convert the result itself.
  QString text = mailtest::ReportLines(turn).join(u'\n') + u'\n';
  if (!extraLine.isEmpty()) text += extraLine + u'\n';
  return EncodeCp1251(text);
}

// Starts each test with the game "Andromeda" and its race "Лупус", the race most fixtures here
// report on.
class MailImportTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    AddRace(QStringLiteral("Лупус"));
    // Drops whatever was shown while the game was set up, so that Said() holds only what the
    // import itself says.
    ClearShown();
  }
  // Writes the bytes as they are, as if the player had saved the file there.
  void Put(const QString& name, const QByteArray& bytes) { dir.Write(QStringLiteral("!!Import/") + name, bytes); }
  // Sorted by name and without hidden files, since QDir::Hidden is not asked for. A folder that
  // does not exist gives an empty list too, so an empty result does not prove that the folder is
  // there.
  QStringList Files(const QString& folder) { return QDir(dir(folder)).entryList(QDir::Files, QDir::Name); }
  // The import as the command line runs it: unpacking without questions.
  ImportResult Import() {
    ImportResult result;
    ImportBuffer buffer(S());
    // ImportReports may call back more than once. The flag keeps the unpacking to the first call,
    // and each call returns true so that the import goes on.
    bool unpacked = false;
    EXPECT_TRUE(RunCommand(S(), [&] {
      result = ImportReports(S(), [&](const QString&) {
        if (!unpacked) buffer.Unpack(false);
        unpacked = true;
        return true;
      });
    })) << dialogs.shown.join(u'\n').toStdString();
    return result;
  }
  QString Lupus(const QString& file) { return QStringLiteral("Andromeda/Лупус/") + file; }
};

// The text arrives in several encodings, inline, attached or zipped, and must come out as the same
// Windows-1251 bytes. An inline report is filed under its race's name, an attached one under the
// name the attachment gives it.
TEST_F(MailImportTest, EachKindOfMessageFilesItsReportIntactAndGoesToTheStore) {
  struct Case {
    const char* fixture;
    const char* filed;  // in the race folder of Лупус
    QByteArray bytes;
  };
  // The report in the archive has CRLF line ends and keeps them, while the other cases are
  // expected with LF.
  QByteArray zipped = Report1251();
  zipped.replace("\n", "\r\n");
  const QList<Case> cases{
      {"report_koi8r_8bit.eml", "005-Лупус.rep", Report1251()},
      {"report_cp1251_qp.eml", "005-Лупус.rep", Report1251()},
      {"report_utf8_base64.eml", "005-Лупус.rep", Report1251()},
      {"report_attached_cyrillic_name.eml", "005-Лупус.rep", Report1251()},
      {"report_attached_2047_name.eml", "005-Вульпекула.rep", Report1251()},
      {"report_zip_attachment.eml", "005-Lupus.rep", zipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Several cases file the same name, "005-Лупус.rep". Emptying both folders keeps a report or
    // message of an earlier case from taking the name or passing for the result of this one.
    QDir(dir(QStringLiteral("Andromeda/Лупус"))).removeRecursively();
    QDir(dir(QStringLiteral("!ZIP"))).removeRecursively();
    // "report_koi8r_8bit.eml" is saved as "saved-report_koi8r_8bit_eml". With no ".eml" left at
    // the end, the message has to be recognised by its contents.
    const QString saved = QStringLiteral("saved-") + QString::fromLatin1(c.fixture).replace(u'.', u'_');
    Put(saved, MailFixture(c.fixture));
    ClearShown();
    const ImportResult r = Import();
    EXPECT_EQ(r.Filed(), 1);
    EXPECT_EQ(dir.Read(Lupus(QString::fromUtf8(c.filed))), c.bytes);
    EXPECT_EQ(Files(QStringLiteral("!!Import")), QStringList{});
    EXPECT_TRUE(Files(QStringLiteral("!ZIP")).contains(saved)) << Files(QStringLiteral("!ZIP")).join(u' ').toStdString();
    // The message itself moves to the store unchanged, byte for byte.
    EXPECT_EQ(dir.Read(QStringLiteral("!ZIP/") + saved), MailFixture(c.fixture));
    // A successful import is silent.
    EXPECT_EQ(dialogs.Said(), QStringList{});
  }
}

TEST_F(MailImportTest, AnMboxOfThreeFilesThreeReportsWithoutTheQuotingOfFromLines) {
  // The mbox file has no extension either, and goes to the store whole, as one file, after its
  // three messages are unpacked.
  Put(QStringLiteral("inbox"), MailFixture("three_reports.mbox"));
  const ImportResult r = Import();
  EXPECT_EQ(r.Filed(), 3);
  // Each placed as "Лупус.rep" under the next free name, and filed by it.
  const QStringList filed{QStringLiteral("005-Лупус.rep"), QStringLiteral("006-Лупус-1.rep"),
                          QStringLiteral("007-Лупус-2.rep")};
  EXPECT_EQ(Files(QStringLiteral("Andromeda/Лупус")), filed);
  // Turn 5 takes filed[0] and turn 7 takes filed[2]. The extra line begins with "From ", which an
  // mbox marks with a leading ">", so equal bytes show that the mark was removed.
  for (int turn : {5, 6, 7})
    EXPECT_EQ(dir.Read(Lupus(filed[turn - 5])), Report1251(turn, QStringLiteral("From the server: turn %1.").arg(turn)))
        << turn;
  EXPECT_EQ(Files(QStringLiteral("!ZIP")), QStringList{QStringLiteral("inbox")});
  EXPECT_EQ(Files(QStringLiteral("!!Import")), QStringList{});
}

// A letter without a report or archive is not an error: it gets the outcome MailMessage, stays
// where it was, and one line tells the player its subject.
TEST_F(MailImportTest, AMessageWithOnlyALetterStaysWithItsSubjectNamed) {
  for (const char* fixture : {"relay_koi8r.eml", "alternative.eml"}) {
    Put(QString::fromLatin1(fixture), MailFixture(fixture));
  }
  const ImportResult r = Import();
  EXPECT_EQ(r.Filed(), 0);
  for (const ImportedFile& f : r.files) EXPECT_EQ(f.outcome, Outcome::MailMessage) << f.file.toStdString();
  const QString folder = dir(QStringLiteral("!!Import/"));
  // "alternative.eml" is named first although it was written second, so the messages are expected
  // in order of name and not of arrival.
  EXPECT_EQ(dialogs.Said(),
            (QStringList{QStringLiteral("Message: Письмо \"") + folder +
                             QStringLiteral("alternative.eml\" (тема \"Письмо\") : в нем нет отчетов и архивов; "
                                            "оставлено в \"!!Import\""),
                         QStringLiteral("Message: Письмо \"") + folder +
                             QStringLiteral("relay_koi8r.eml\" (тема \"[GNG] Andromeda message relay Lupus\") : в нем "
                                            "нет отчетов и архивов; оставлено в \"!!Import\"")}));
  // The letter is neither changed nor moved to the store.
  EXPECT_EQ(dir.Read(QStringLiteral("!!Import/relay_koi8r.eml")), MailFixture("relay_koi8r.eml"));
  EXPECT_EQ(Files(QStringLiteral("!ZIP")), QStringList{});
}

// A message of the test's own, for the failure paths.
QByteArray Message(const QByteArray& subject, const QByteArray& body) {
  // The headers are left open: body has to begin with its own Content-Type lines and the blank
  // line that ends them. All messages made here share one Message-ID, so MailKey would give them
  // the same key; a test that must tell them apart needs ids of its own.
  return "From: server@example.org\r\nSubject: " + subject +
         "\r\nMessage-ID: <own@example.org>\r\nMIME-Version: 1.0\r\n" + body;
}

// Gives the Content-Type header and the whole multipart body, to be passed to Message as its body.
// The name goes between the quotes as it is, so a backslash in it must already be doubled. The
// CRLF before the closing "--b--" belongs to the boundary, not to the content.
QByteArray Attachment(const QByteArray& name, const QByteArray& content) {
  return "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nsee attached\r\n"
         "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"" +
         name + "\"\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + content + "\r\n--b--\r\n";
}

// A part is refused either because its text does not fit Windows-1251 or because its name could
// lead out of "!!Import". In both cases nothing is placed or filed, and the message is kept for
// the player.
TEST_F(MailImportTest, RefusedPartsAreNamedAndTheMessageStays) {
  struct Case {
    const char* name;
    QByteArray message;
    QString refusal;  // the line of the message after its first
  };
  const QByteArray report = Report1251();
  // A whole valid report, spoiled only by a last line with a character outside Windows-1251. It
  // has no attachment name, so the refusal calls it "Лупус.rep", the name it would have been
  // placed under.
  const QByteArray rocket =
      ("Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
       QString(mailtest::ReportLines().join(u'\n') + QStringLiteral("\n🚀\n")).toUtf8());
  // The "back" case is escaped twice: the C++ literal puts two backslashes into the header, and
  // the quoted string of the header stands for one, so the refusal shows "a\b.zip". The ".." and
  // "C:" names hold no separator and are refused for where they lead alone.
  const QList<Case> cases{
      {"rocket.eml", Message("rocket", rocket),
       QStringLiteral("\"Лупус.rep\" - в нем знак «🚀» (U+1F680), которого нет в кодировке Windows-1251")},
      {"up.eml", Message("up", Attachment("../evil.rep", report)),
       QStringLiteral("\"../evil.rep\" - имя с разделителем пути; путь ведет вне \"!!Import\"")},
      {"back.eml", Message("back", Attachment("a\\\\b.zip", "PK")),
       QStringLiteral("\"a\\b.zip\" - имя с разделителем пути; путь ведет вне \"!!Import\"")},
      {"dots.eml", Message("dots", Attachment("..", report)), QStringLiteral("\"..\" - путь ведет вне \"!!Import\"")},
      {"drive.eml", Message("drive", Attachment("C:evil.rep", report)),
       QStringLiteral("\"C:evil.rep\" - путь ведет вне \"!!Import\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused message stays in the folder, so without this the next import would report the
    // earlier ones again and the count of one line below would fail.
    QDir(dir(QStringLiteral("!!Import"))).removeRecursively();
    Put(QString::fromLatin1(c.name), c.message);
    ClearShown();
    const ImportResult r = Import();
    EXPECT_EQ(r.Filed(), 0);
    const QStringList said = dialogs.Said();
    // Stops the test here if nothing was said, since said[0] needs an entry.
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    EXPECT_EQ(said[0], QStringLiteral("Message: Из письма \"") + dir(QStringLiteral("!!Import/")) +
                           QString::fromLatin1(c.name) + QStringLiteral("\" не извлечены :\n") + c.refusal);
    // The refused part left no file behind, not even a partly written one.
    EXPECT_EQ(Files(QStringLiteral("!!Import")), QStringList{QString::fromLatin1(c.name)});
    EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Лупус")));
  }
}

// The server may put a bulletin before the report; the report is filed from
// its identification line on, with the setting "SkipBulletins" off.
TEST_F(MailImportTest, ABulletinBeforeTheReportIsLeftOutWhateverTheSetting) {
  // With the setting on, the test would pass without showing that mail drops the bulletin by
  // itself.
  ASSERT_FALSE(S().options.skipBulletins);
  const QString report = mailtest::ReportLines().join(u'\n') + u'\n';
  // The lines travel with CRLF, as in real mail, while the filed report is expected with LF and
  // without the two bulletin lines.
  Put(QStringLiteral("b.eml"), Message("bulletin", "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
                                                       QString(QStringLiteral("Бюллетень сервера\n\nНовости.\n") + report)
                                                           .toUtf8()
                                                           .replace("\n", "\r\n")));
  const ImportResult r = Import();
  EXPECT_EQ(r.Filed(), 1);
  EXPECT_EQ(dir.Read(Lupus(QStringLiteral("005-Лупус.rep"))), EncodeCp1251(report));
}

// Runs only the unpacking, without ImportReports, so that the placed file can still be seen in
// "!!Import".
TEST_F(MailImportTest, APlacedNameThatIsTakenGetsTheNextFreeOne) {
  Put(QStringLiteral("Лупус.rep"), "not a report, kept");
  Put(QStringLiteral("m.eml"), MailFixture("report_cp1251_qp.eml"));
  ImportBuffer buffer(S());
  ASSERT_TRUE(RunCommand(S(), [&] { buffer.Unpack(false); }));
  EXPECT_EQ(dir.Read(QStringLiteral("!!Import/Лупус.rep")), QByteArray("not a report, kept"));
  EXPECT_EQ(dir.Read(QStringLiteral("!!Import/Лупус-1.rep")), Report1251());
  // The player is told the old and the new name, because the file is not where the message's own
  // name for it would suggest.
  EXPECT_EQ(dialogs.Said(), (QStringList{QStringLiteral("Message: Из письма \"") + dir(QStringLiteral("!!Import/m.eml")) +
                                         QStringLiteral("\" файлы, чьи имена в \"!!Import\" уже заняты, извлечены под "
                                                        "новыми именами :\n\"Лупус.rep\" -> \"Лупус-1.rep\"")}));
  // Taking another name still counts as success, so the message goes to the store.
  EXPECT_EQ(Files(QStringLiteral("!ZIP")), QStringList{QStringLiteral("m.eml")});
}

// A message opened with the program ("Open with") is copied into
// "!!Import" beside a file of its name already there, and its report filed
// once the player unpacks it in the buffer; the message opened stays.
TEST_F(MailImportTest, AMessageOpenedWithTheProgramIsCopiedInAndFiled) {
  // Stands for a folder outside the program's own, which the import may read but must leave as it
  // was.
  test::TempFolder downloads;
  downloads.Write(QStringLiteral("Отчёт.eml"), MailFixture("report_utf8_base64.eml"));
  Put(QStringLiteral("Отчёт.eml"), "the player's own file, kept");
  ImportBuffer buffer(S());
  QStringList shown;
  ImportResult result;
  ASSERT_TRUE(RunCommand(S(), [&] {
    // The first question is answered after unpacking the message, which puts the report into the
    // buffer. The second call finds nothing more to unpack and only lets the import go on, hence
    // the two entries expected in shown.
    result = ImportOpenedFiles(S(), {downloads(QStringLiteral("Отчёт.eml"))}, [&](const QString& message) {
      shown << message;
      if (shown.size() == 1) buffer.Unpack(false);
      return true;
    });
  })) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(dir.Read(Lupus(QStringLiteral("005-Лупус.rep"))), Report1251());
  EXPECT_EQ(dir.Read(QStringLiteral("!!Import/Отчёт.eml")), QByteArray("the player's own file, kept"));
  // The copy was named "Отчёт-1.eml" because "Отчёт.eml" was taken, and it is stored under that
  // name.
  EXPECT_EQ(Files(QStringLiteral("!ZIP")), QStringList{QStringLiteral("Отчёт-1.eml")});
  EXPECT_EQ(downloads.Read(QStringLiteral("Отчёт.eml")), MailFixture("report_utf8_base64.eml"));
  EXPECT_EQ(shown.size(), 2);

  // A file that cannot be read is named, and nothing is imported.
  dialogs.shown.clear();
  // The failure inside ImportOpenedFiles makes RunCommand return false, and its text reaches the
  // player as an error box.
  EXPECT_FALSE(RunCommand(S(), [&] {
    ImportOpenedFiles(S(), {downloads(QStringLiteral("gone.eml"))}, [](const QString&) { return true; });
  }));
  EXPECT_EQ(dialogs.Said(),
            QStringList{QStringLiteral("ErrorBox: Файл не прочитан : \"") + downloads(QStringLiteral("gone.eml")) + u'"'});
}

// A window that takes "zunt receive" over gets the message's bytes in
// base64: the KOI8-R report reaches the race folder intact.
TEST_F(MailImportTest, AReceivedMessageHandedToTheWindowIsFiledIntact) {
  QStringList announced;  // in the window's status bar
  QObject::connect(&S(), &Session::Announced, [&](const QString& text) { announced << text; });
  KeptConsole console;
  // Arguments are passed as QString, which raw KOI8-R bytes would not survive unchanged; base64 is
  // plain ASCII.
  const QString message = QString::fromLatin1(MailFixture("report_koi8r_8bit.eml").toBase64());
  EXPECT_EQ(RunHandedOverVerb(S(), QStringLiteral("receive"), {QStringLiteral("--message"), message}, console), 0)
      << console.err.join(u'\n').toStdString();
  EXPECT_EQ(dir.Read(Lupus(QStringLiteral("005-Лупус.rep"))), Report1251());
  // One line for each report, split by tabs: the name it was placed under, the outcome and the
  // full path it was filed to.
  EXPECT_EQ(console.out, QStringList{QStringLiteral("Лупус.rep\tfiled\t") + dir(Lupus(QStringLiteral("005-Лупус.rep")))});
  EXPECT_EQ(announced, QStringList{QStringLiteral("Новый отчет: Лупус (Andromeda)")});
  // A relayed letter names its sender, though the window stays on its race.
  AddRace(QStringLiteral("Lupus"));
  AddRace(QStringLiteral("Me"));
  // The file is written behind the session's back, so the game is refreshed before the race is
  // selected.
  dir.Write(QStringLiteral("Andromeda/Andromeda.ini"), "[NOW]\r\nYouRaceNow=Me\r\n");
  ASSERT_TRUE(RunCommand(S(), [&] { RefreshGame(S()); }));
  SelectRace(QStringLiteral("Me"));
  KeptConsole letter;
  const QString relayed = QString::fromLatin1(MailFixture("relay_koi8r.eml").toBase64());
  EXPECT_EQ(RunHandedOverVerb(S(), QStringLiteral("receive"), {QStringLiteral("--message"), relayed}, letter), 0)
      << letter.err.join(u'\n').toStdString();
  // The second announcement, after the one for the report. value() gives an empty string if there
  // is none, so the check fails without a crash.
  EXPECT_EQ(announced.value(1), QStringLiteral("Новое письмо: Lupus (Andromeda)"));
  EXPECT_EQ(S().Race(), QStringLiteral("Me"));
  // A message that is not base64 is refused before anything is done.
  KeptConsole broken;
  // "%" is not in the base64 alphabet. The verb returns 1 and writes its reason to err.
  EXPECT_EQ(RunHandedOverVerb(S(), QStringLiteral("receive"), {QStringLiteral("--message"), QStringLiteral("%%%")}, broken), 1);
  EXPECT_EQ(broken.err, QStringList{QStringLiteral("Письмо не получено: ничего не записано")});
}

// Received from a filter, each kind of message files what it carries, the
// archive attached unpacked aside; nothing is left in "!!Import".
TEST_F(MailImportTest, EachKindOfReceivedMessageFilesItsReports) {
  struct Case {
    const char* fixture;
    QStringList filed;
  };
  const QList<Case> cases{
      {"report_zip_attachment.eml", {QStringLiteral("005-Lupus.rep")}},
      {"report_attached_cyrillic_name.eml", {QStringLiteral("005-Лупус.rep")}},
      {"report_attached_2047_name.eml", {QStringLiteral("005-Вульпекула.rep")}},
      {"three_reports.mbox", {QStringLiteral("005-Лупус.rep"), QStringLiteral("006-Лупус-1.rep"), QStringLiteral("007-Лупус-2.rep")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // The reports for turn 5 would otherwise meet those of the case before, and the list of files
    // would grow from case to case.
    QDir(dir(QStringLiteral("Andromeda/Лупус"))).removeRecursively();
    Received r;
    ASSERT_TRUE(RunCommand(S(), [&] {
      // The bytes are passed in directly; no file is put into "!!Import" first.
      r = ReceiveMessage(S(), MailFixture(c.fixture), ConsoleImportQuestions(dialogs, false), {});
    })) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_EQ(r.kind, Received::Kind::Reports);
    EXPECT_EQ(r.import.Filed(), c.filed.size());
    EXPECT_EQ(Files(QStringLiteral("Andromeda/Лупус")), c.filed);
    EXPECT_EQ(Files(QStringLiteral("!!Import")), QStringList{});
    // No staging folder stays behind.
    EXPECT_EQ(QDir(dir(QString())).entryList({QStringLiteral(".zunt-receive*")}, QDir::AllEntries | QDir::Hidden),
              QStringList{});
  }
}

// An attached report in UTF-8 whose game has a Cyrillic name is told to be
// of that game, and filed in Windows-1251.
TEST_F(MailImportTest, AReceivedUtf8ReportOfACyrillicGameIsFiled) {
  NewGameNamed(QStringLiteral("Андромеда"));
  // The first line carries race, game and turn. Turn 2 gives the prefix "002-", and the rest of
  // the filed name comes from the attachment, "lupus.rep".
  const QString report = QStringLiteral("Лупус Report for Galaxy PLUS Андромеда Turn 2\nРасы: Лупус\n");
  Received r;
  ASSERT_TRUE(RunCommand(S(), [&] {
    r = ReceiveMessage(S(), Message("utf8", Attachment("lupus.rep", report.toUtf8())),
                       ConsoleImportQuestions(dialogs, false), {});
  })) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(r.kind, Received::Kind::Reports);
  EXPECT_EQ(dir.Read(QStringLiteral("Андромеда/Лупус/002-lupus.rep")), EncodeCp1251(report));
}

// The program's list of taken messages is no file of the player's store.
TEST_F(MailImportTest, TheTakenListIsNotShownAmongTheStoredArchives) {
  dir.Write(QStringLiteral("!ZIP/") + kMailTakenFile, "id:a\n");
  dir.Write(QStringLiteral("!ZIP/a.zip"), "PK");
  // A hidden archive is still listed, so a leading dot is not what keeps a file out of the list.
  dir.Write(QStringLiteral("!ZIP/.hidden.zip"), "PK");
  EXPECT_EQ(ImportBuffer(S()).ZipFiles(), (QStringList{QStringLiteral(".hidden.zip"), QStringLiteral("a.zip")}));
}

// A mark goes only if it starts a line and "From" and a space follow the marks. ">>From you"
// becomes ">From you", because just one level of quoting is taken off; ">from" and ">Fromage"
// stay.
TEST(MailUnpacking, MboxQuotingLosesOneMarkAtALineStartOnly) {
  const QList<QPair<QString, QString>> cases{
      {QStringLiteral(">From me\n"), QStringLiteral("From me\n")},
      {QStringLiteral("a\n>From me\n>>From you\n"), QStringLiteral("a\nFrom me\n>From you\n")},
      {QStringLiteral("a >From me\n"), QStringLiteral("a >From me\n")},
      {QStringLiteral(">from me\n"), QStringLiteral(">from me\n")},
      {QStringLiteral(">Fromage\n"), QStringLiteral(">Fromage\n")},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(WithoutMboxQuoting(in), out) << in.toStdString();
}

TEST(MailUnpacking, ABareReportOrOtherFileIsNoMail) {
  EXPECT_FALSE(IsMailFile(mailtest::CorpusReport()));
  // The first bytes of a zip archive, which has to be left to the archive code.
  EXPECT_FALSE(IsMailFile("PK\x03\x04"));
  EXPECT_TRUE(IsMailFile(MailFixture("three_reports.mbox")));
  EXPECT_TRUE(IsMailFile(MailFixture("relay_koi8r.eml")));
}

// The id is used without its angle brackets. Failing that, the key is the SHA-256 of all the
// bytes, so even data that is no message gets a key.
TEST(MailTaken, AMessageIsKnownByItsIdOrElseByItsBytes) {
  const QByteArray withId = MailFixture("relay_koi8r.eml");
  QByteArray withoutId = withId;
  // Renaming the header removes the id but leaves the rest of the message as it was.
  withoutId.replace("Message-ID:", "X-Was:");
  QByteArray otherBytes = withoutId;
  otherBytes.replace("Lupus", "Draco");
  const QList<QPair<QByteArray, QString>> cases{
      {withId, QStringLiteral("id:relay@example.org")},
      {withoutId, QStringLiteral("sha256:") + QString::fromLatin1(QCryptographicHash::hash(withoutId, QCryptographicHash::Sha256).toHex())},
      {"not a message at all", QStringLiteral("sha256:") + QString::fromLatin1(QCryptographicHash::hash("not a message at all", QCryptographicHash::Sha256).toHex())},
  };
  for (const auto& [bytes, key] : cases) EXPECT_EQ(MailKey(bytes), key);
  // Without an id, a change anywhere in the bytes makes it another message.
  EXPECT_NE(MailKey(withoutId), MailKey(otherBytes));
}

TEST(MailTaken, TheListIsKeptAcrossRunsAndAFailedWriteIsAnError) {
  test::TempFolder dir;
  const QString path = dir(QStringLiteral(".zunt-mail-taken"));
  {
    // The file does not exist yet, which counts as an empty list. The block ends this object
    // before the file is read again, so the second one can know the keys only from disk.
    TakenMail taken(path);
    EXPECT_FALSE(taken.Contains(QStringLiteral("id:a")));
    taken.Add(QStringLiteral("id:a"));
    taken.Add(QStringLiteral("sha256:00"));
    // A key added twice is written once; the file holds one key a line in the order they were
    // first added.
    taken.Add(QStringLiteral("id:a"));
    taken.Save();
  }
  EXPECT_EQ(dir.Read(QStringLiteral(".zunt-mail-taken")), QByteArray("id:a\nsha256:00\n"));
  TakenMail again(path);
  EXPECT_TRUE(again.Contains(QStringLiteral("id:a")));
  EXPECT_TRUE(again.Contains(QStringLiteral("sha256:00")));
  EXPECT_FALSE(again.Contains(QStringLiteral("id:b")));
  // Neither opening the list nor adding to it fails in a missing folder. The error comes from
  // Save, so a caller has to expect it there.
  TakenMail nowhere(dir(QStringLiteral("missing/folder/.zunt-mail-taken")));
  nowhere.Add(QStringLiteral("id:b"));
  EXPECT_THROW(nowhere.Save(), FileError);
}

}  // namespace
}  // namespace zunt
