/*
 * Unpacks ZIP, RAR and ARJ fixtures into one flat folder, packs single files into a ZIP, and
 * checks after each step what the folder really holds. Extraction has three outcomes that must
 * stay apart: an unsuitable entry is refused and the rest goes on, an archive that cannot be read
 * yields an error text in the result, and a failed write throws FileError. ARJ is unpacked by a
 * runner passed in as a function, so tests can use the real program, a failing stub or a fake that
 * lays out its own files. Names already present are never overwritten, which is why many tests
 * fill the folder first.
 */
#include "reports/archive_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "app/case_paths.h"
#include "app/errors.h"
#include "reports/arj_headers.h"
#include "reports/report_identification.h"
#include "support/full_disk.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

using test::TempFolder;

// The folder is a string macro set by the build and joined to the literal at compile time, so the
// tests do not depend on the working directory.
QString Fixture(const char* name) {
  return QStringLiteral(ZUNT_TEST_DATA "/fixtures/") + QString::fromUtf8(name);
}

// The report text the fixture script writes.
QByteArray Report(const char* race, int turn) {
  // Tests compare extracted files with this text byte for byte, so spacing and CR LF must stay in
  // step with the fixture script.
  const QByteArray r(race);
  QByteArray text = r + " Report for Galaxy PLUS Andromeda Turn " + QByteArray::number(turn) +
                    " Mon Jan 15 12:00:00 2001\r\n";
  text += "\r\n";
  text += "          " + r + " Planets\r\n";
  text += "\r\n";
  text += "  N    NAME      X       Y       S       P       I       R\r\n";
  text += "  1    Home   10.00   20.00  1000.00 1000.00 1000.00  10.00\r\n";
  return text;
}

// Hidden and System are included so that dot files, dangling links and pipes show up too; without
// them a leftover could go unnoticed. The result is sorted by name, so it can differ in order from
// the placed list of a result.
QStringList Entries(const QString& folder) {
  QStringList list = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  return list;
}

// The default runner of Extract. A ZIP or RAR test that wrongly went to arj would fail with this
// text, and the unreadable-archive test looks for the same text to prove that a runner's error is
// passed on.
ArjRunner NoArj() {
  return [](const QString&, const QString&, QString* error) {
    *error = QStringLiteral("no arj here");
    return false;
  };
}

// Calls the real arj program, as the application's runner does.
bool RunArj(const QString& archive, const QString& intoFolder, QString* error) {
  QProcess arj;
  // The command e unpacks without folders and -y answers arj's questions, which would otherwise
  // wait for input. The closing slash marks the last argument as the target folder.
  arj.start(QStringLiteral("arj"), {QStringLiteral("e"), QStringLiteral("-y"), archive,
                                    intoFolder + u'/'});
  // A program that cannot be started also ends up here, since waitForFinished then returns false.
  // The wait is limited to 30 seconds.
  if (!arj.waitForFinished(30000) || arj.exitStatus() != QProcess::NormalExit ||
      arj.exitCode() != 0) {
    *error = QStringLiteral("arj failed: ") + QString::fromLocal8Bit(arj.readAllStandardError());
    return false;
  }
  return true;
}

// A target folder inside a parent that is watched for escapes.
struct Target {
  // Must stay declared before folder: members are initialised in order of declaration, and the
  // constructor builds folder from parent.
  TempFolder parent;
  QString folder;
  Target() : folder(parent(QStringLiteral("import"))) { parent.MakeFolder(QStringLiteral("import")); }
  QString operator()(const QString& name) const { return folder + u'/' + name; }
  QByteArray Read(const QString& name) const { return parent.Read(QStringLiteral("import/") + name); }
  void Write(const QString& name, const QByteArray& content) const {
    parent.Write(QStringLiteral("import/") + name, content);
  }
};

// The names are gathered anew on each call, after the test has put its own files in place, so
// those files count as taken. Passing no runner means that arj is not expected to be needed.
ExtractResult Extract(const QString& archive, const QString& folder, const ArjRunner& arj = NoArj()) {
  FolderNames names(folder);
  return ExtractArchive(archive, names, arj);
}

// Joins each entry and its reason with " : ", so one comparison checks names, reasons and order
// together.
QStringList Refused(const ExtractResult& r) {
  QStringList list;
  for (const RefusedEntry& e : r.refused) list << e.entry + QStringLiteral(" : ") + e.reason;
  return list;
}

// Begins with the separator that Refused inserts, so an entry name plus this constant equals one
// whole line of its list.
const QString kOutside = QStringLiteral(" : путь ведет вне \"!!Import\"");

TEST(ArchiveKindOf, ByExtensionIgnoringCase) {
  // The last extension alone decides: reports.zip.bak is no archive, and neither is the bare word
  // zip, which has no dot.
  const struct {
    const char* path;
    ArchiveKind kind;
  } cases[] = {
      {"/in/reports.zip", ArchiveKind::Zip},  {"/in/REPORTS.ZIP", ArchiveKind::Zip},
      {"a.Rar", ArchiveKind::Rar},            {"/x/y/t15.arj", ArchiveKind::Arj},
      {"t15.ARJ", ArchiveKind::Arj},          {"vega.rep", ArchiveKind::None},
      {"zip", ArchiveKind::None},             {"reports.zip.bak", ArchiveKind::None},
      {"", ArchiveKind::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArchiveKindOf(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(ExtractArchive, ZipFlattensFoldersAndRefusesHostileEntries) {
  const Target target;
  const ExtractResult result = Extract(Fixture("reports.zip"), target.folder);

  EXPECT_TRUE(result.readable) << result.error.toStdString();
  // The placed list does not follow the alphabet, unlike the sorted folder listing below. The
  // refused entries leave readable true and the error empty.
  EXPECT_EQ(result.placed, (QStringList{"vega.rep", "GalRep.003", "lyra.rep"}));
  EXPECT_EQ(Refused(result), (QStringList{"../evil.rep" + kOutside, "/abs/evil2.rep" + kOutside,
                                          QStringLiteral("link.rep : символьная ссылка")}));
  EXPECT_TRUE(result.renamed.isEmpty());
  EXPECT_TRUE(result.error.isEmpty());

  EXPECT_EQ(target.Read("vega.rep"), Report("Vega", 15));
  EXPECT_EQ(target.Read("GalRep.003"), Report("Gal", 3));
  EXPECT_EQ(target.Read("lyra.rep"), Report("Lyra", 15));
  // Nothing but the three reports: no folders, links or temporary files.
  EXPECT_EQ(Entries(target.folder), (QStringList{"GalRep.003", "lyra.rep", "vega.rep"}));
  EXPECT_EQ(Entries(target.parent.path()), QStringList{"import"});
  // An entry that got out could land at its absolute path, in the working directory or one level
  // above it, so these places are checked as well as the parent folder.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs/evil2.rep")));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("evil.rep")));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("../evil.rep")));
}

TEST(ExtractArchive, ZipNamesWithoutTheUtf8MarkAreDosCodePage) {
  const Target target;
  const ExtractResult result = Extract(Fixture("legacy-names.zip"), target.folder);
  EXPECT_TRUE(result.readable) << result.error.toStdString();
  // Decoded in another character set, the name would come out as different letters, so the
  // Cyrillic spelling proves the choice of code page.
  EXPECT_EQ(result.placed, QStringList{QStringLiteral("Отчет.rep")});
  EXPECT_EQ(target.Read(QStringLiteral("Отчет.rep")), Report("Vega", 17));
}

TEST(ExtractArchive, NamesThatCannotBeFileNamesAreRefusedAndShownEscaped) {
  const Target target;
  const ExtractResult result = Extract(Fixture("names.zip"), target.folder);
  EXPECT_TRUE(result.readable) << result.error.toStdString();
  // Hidden names are ordinary names.
  EXPECT_EQ(result.placed, (QStringList{".x.rep", "ok.rep"}));
  // The escape byte is shown as the visible text \x1b, so the message cannot act on a terminal.
  // The long name has 300 letters plus .rep, 304 bytes against a limit of 255. The four bytes of
  // the last name are shown one by one because no decoding of them was accepted. None of these
  // stops the good entries.
  EXPECT_EQ(Refused(result),
            (QStringList{QStringLiteral("\\x1b[31mred.rep : имя с управляющими символами"),
                         QString(300, u'L') + QStringLiteral(".rep : имя длиннее 255 байт"),
                         QStringLiteral("\\xFF\\xFE\\xFD\\xFC.rep : имя не читается ни как UTF-8, ни в кодировке DOS")}));
  EXPECT_EQ(Entries(target.folder), (QStringList{".x.rep", "ok.rep"}));
  EXPECT_EQ(target.Read(".x.rep"), Report("Vega", 18));
}

TEST(ExtractArchive, ATakenNameIsNeverReplacedButGivenTheNextFreeOne) {
  const Target target;
  // Names are compared without regard to case although the file system may tell them apart:
  // VEGA.REP blocks vega.rep, which becomes vega-1.rep. GalRep.003 is blocked by GALREP.003, then
  // GalRep.003-1 is taken as well, so it ends as GalRep.003-2.
  target.Write("VEGA.REP", "old vega");
  target.Write("GALREP.003", "old galrep");
  target.Write("GalRep.003-1", "older galrep");
  const ExtractResult result = Extract(Fixture("reports.zip"), target.folder);
  EXPECT_TRUE(result.readable);
  EXPECT_EQ(result.placed, (QStringList{"vega-1.rep", "GalRep.003-2", "lyra.rep"}));
  // lyra.rep met no clash, so it is placed but not listed as renamed. The size is asserted because
  // the lines below index the list.
  ASSERT_EQ(result.renamed.size(), 2);
  EXPECT_EQ(result.renamed[0].entry, "vega.rep");
  EXPECT_EQ(result.renamed[0].placedAs, "vega-1.rep");
  EXPECT_EQ(result.renamed[1].placedAs, "GalRep.003-2");
  EXPECT_EQ(target.Read("VEGA.REP"), "old vega");
  EXPECT_EQ(target.Read("GALREP.003"), "old galrep");
  EXPECT_EQ(target.Read("GalRep.003-1"), "older galrep");
  EXPECT_EQ(target.Read("GalRep.003-2"), Report("Gal", 3));
  EXPECT_EQ(target.Read("vega-1.rep"), Report("Vega", 15));
}

TEST(FreeEntryName, KeepsTheServerMskBaseName) {
  const TempFolder folder;
  for (const char* name : {"vega.rep", "GalRep.003", "GalRep", "noext", ".x.rep"}) folder.Write(name, "x");
  folder.Write("vega-1.rep", "x");
  const FolderNames names(folder.path());
  // Where the number goes depends on the name. An ordinary extension stays last, so VEGA.REP
  // passes the taken vega-1.rep and becomes VEGA-2.REP, in the case it was asked for. After a
  // numeric extension the number is appended, and a bare GALREP gets it as an extension, since
  // IsServerMskName must still accept the result.
  const struct {
    const char* name;
    const char* free;
  } cases[] = {
      {"new.rep", "new.rep"},         {"VEGA.REP", "VEGA-2.REP"},   {"galrep.003", "galrep.003-1"},
      {"GALREP", "GALREP.1"},         {"NOEXT", "NOEXT-1"},         {".x.rep", ".x-1.rep"},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeEntryName(names, c.name), c.free) << c.name;
  // A report renamed so is still filed as the server's report.
  EXPECT_TRUE(IsServerMskName(QStringLiteral("GalRep.003-1")));
  EXPECT_TRUE(IsServerMskName(QStringLiteral("GALREP.1")));
}

TEST(ExtractArchive, ALinkOfTheSameNameIsNeitherFollowedNorReplaced) {
  const Target target;
  target.parent.Write("outside.rep", "outside");
  // Asserted, because without the link the checks below would prove nothing. Opening vega.rep for
  // writing would follow the link and overwrite outside.rep; the link has to count as a taken name
  // instead.
  ASSERT_EQ(::symlink(QFile::encodeName(target.parent("outside.rep")).constData(),
                      QFile::encodeName(target("vega.rep")).constData()),
            0);
  const ExtractResult result = Extract(Fixture("reports.zip"), target.folder);
  EXPECT_TRUE(result.placed.contains("vega-1.rep"));
  EXPECT_EQ(target.parent.Read("outside.rep"), "outside");
  EXPECT_TRUE(QFileInfo(target("vega.rep")).isSymLink());
  EXPECT_EQ(target.Read("vega-1.rep"), Report("Vega", 15));
}

TEST(ExtractArchive, AWriteFailureThrowsAndLeavesNoPartialFile) {
  const Target target;
  // The cap is 1 << 20 = 1048576 bytes, while bomb.rep holds 20971520, so the file cannot be
  // written whole. The cap stays in force until the test ends.
  test::FileSizeLimit limit(1 << 20);
  try {
    Extract(Fixture("bomb.zip"), target.folder);
    // Without this line the test would pass when nothing is thrown.
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("Ошибка записи файла : \"%1\"\n").arg(target("bomb.rep"))))
        << e.text().toStdString();
  }
  // The part written before the failure must have been removed by the time the exception arrives
  // here.
  EXPECT_TRUE(Entries(target.folder).isEmpty()) << Entries(target.folder).join(u' ').toStdString();
}

TEST(ExtractArchive, AnEntryLargerThanTheFreeSpaceIsRefusedBeforeItIsWritten) {
  // The disk holds at most 1048576 bytes, too few for the 20971520 of bomb.rep. Without the right
  // to mount it the test is skipped, not failed.
  const test::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "a small disk needs root";
  QDir().mkpath(disk.path() + "import");
  const QString folder = disk.path() + "import";
  const ExtractResult zip = Extract(Fixture("bomb.zip"), folder);
  // A ZIP is judged entry by entry, so the archive still counts as readable and the large entry is
  // merely refused. The ARJ below is turned down as a whole, because arj unpacks everything in one
  // run.
  EXPECT_TRUE(zip.readable);
  ASSERT_EQ(zip.refused.size(), 1);
  EXPECT_EQ(zip.refused[0].entry, "bomb.rep");
  EXPECT_TRUE(zip.refused[0].reason.startsWith(QStringLiteral("не помещается на диске (20971520 байт, свободно ")))
      << zip.refused[0].reason.toStdString();
  EXPECT_TRUE(Entries(folder).isEmpty());

  // ARJ: arj is not even started.
  bool ran = false;
  // The fake reports success, so if it were called the flag would show it, and the refusal must
  // come from the sizes in the archive's headers.
  const ExtractResult arj = Extract(Fixture("bomb.arj"), folder, [&](const QString&, const QString&, QString*) {
    ran = true;
    return true;
  });
  EXPECT_FALSE(ran);
  EXPECT_FALSE(arj.readable);
  EXPECT_TRUE(arj.error.contains(QStringLiteral("не помещается на диске (20971520 байт"))) << arj.error.toStdString();
  EXPECT_TRUE(Entries(folder).isEmpty());
  // Checks the root of the disk too: no private unpacking folder may remain beside import.
  EXPECT_TRUE(Entries(disk.path()) == QStringList{"import"}) << Entries(disk.path()).join(u' ').toStdString();
}

TEST(ReadArjMembers, ReadsNamesAndSizesFromTheHeaders) {
  const auto members = ReadArjMembers(Fixture("reports.arj"));
  ASSERT_TRUE(members.has_value());
  ASSERT_EQ(members->size(), 2);
  EXPECT_EQ((*members)[0].name, "orion.rep");
  // The size before compression: the first line of the Orion report has 71 characters, two line
  // ends add 4, the indented title adds 23 and its line end 2, which makes 100.
  EXPECT_EQ((*members)[0].originalSize, 100);
  EXPECT_EQ((*members)[1].name, "GalRep.015");
  // A file that is no ARJ archive yields no value at all, which differs from an archive with an
  // empty list of members.
  EXPECT_FALSE(ReadArjMembers(Fixture("reports.zip")).has_value());
  EXPECT_FALSE(ReadArjMembers(Fixture("corrupt.zip")).has_value());
}

TEST(ExtractArchive, RarNamesAreFlattened) {
  const Target target;
  const ExtractResult result =
      Extract(Fixture("rar4-nested.rar"), target.folder);
  const QString empty = QStringLiteral("新規テキスト ドキュメント.txt");
  const QString kanji = QStringLiteral("漢字長いファイル名long-filename-in-漢字.txt");
  EXPECT_TRUE(result.readable) << result.error.toStdString();
  EXPECT_EQ(result.placed, (QStringList{empty, kanji}));
  EXPECT_TRUE(result.refused.isEmpty());
  EXPECT_EQ(Entries(target.folder), (QStringList{empty, kanji}));
  // An empty entry is still placed as a file of zero bytes; the folder listing above shows that it
  // exists.
  EXPECT_EQ(target.Read(empty), QByteArray());
  EXPECT_EQ(target.Read(kanji), "kanji");
}

TEST(ExtractArchive, ArjThroughTheOutsideProgram) {
  const Target target;
  const ExtractResult result = Extract(Fixture("reports.arj"), target.folder, RunArj);
  EXPECT_TRUE(result.readable) << result.error.toStdString();
  // Here the order is by name, while the headers list orion.rep first: entries are placed from the
  // folder arj filled, not in archive order.
  EXPECT_EQ(result.placed, (QStringList{"GalRep.015", "orion.rep"}));
  EXPECT_EQ(target.Read("orion.rep"),
            "Orion Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001\r\n\r\n"
            "          Orion Planets\r\n");
  EXPECT_EQ(target.Read("GalRep.015"),
            "Cygnus Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001\r\n\r\n"
            "          Cygnus Planets\r\n");
  EXPECT_EQ(Entries(target.folder), (QStringList{"GalRep.015", "orion.rep"}));
}

TEST(ExtractArchive, ArjFolderIsFlattenedAndLinksAreRefused) {
  const Target target;
  target.parent.Write("secret", "secret");
  const QString secret = target.parent("secret");
  QString unpackedInto;
  // Stands in for arj and fills the private folder with what a real archive might leave there. The
  // path is kept so that the end of the test can check that the folder was removed.
  const ArjRunner runner = [&](const QString&, const QString& into, QString*) {
    unpackedInto = into;
    QDir().mkpath(into + "/sub");
    auto put = [&](const QString& relative, const QByteArray& content) {
      QFile f(into + u'/' + relative);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    };
    put("sub/deep.rep", "deep");
    put("plain.rep", "plain");
    EXPECT_EQ(::symlink(QFile::encodeName(secret).constData(),
                        QFile::encodeName(into + "/soft.rep").constData()),
              0);
    // A hard link looks like a regular file, so it can be told only by its link count. link()
    // works within one file system, so this also expects the private folder to be on the same one
    // as the target's parent.
    EXPECT_EQ(::link(QFile::encodeName(secret).constData(),
                     QFile::encodeName(into + "/hard.rep").constData()),
              0);
    // Opening a pipe for reading would block until a writer came, so it has to be refused by its
    // type before anything opens it.
    EXPECT_EQ(::mkfifo(QFile::encodeName(into + "/pipe.rep").constData(), 0600), 0);
    return true;
  };
  // No such archive exists. Headers that cannot be read do not stop the extraction; the runner is
  // still called and its outcome decides.
  const ExtractResult result = Extract(QStringLiteral("/nowhere/t15.arj"), target.folder, runner);
  EXPECT_TRUE(result.readable) << result.error.toStdString();
  // Files at the top come before those in subfolders, though deep.rep sorts before plain.rep by
  // name.
  EXPECT_EQ(result.placed, (QStringList{"plain.rep", "deep.rep"}));
  EXPECT_EQ(Refused(result), (QStringList{QStringLiteral("hard.rep : жесткая ссылка"),
                                          QStringLiteral("pipe.rep : именованный канал"),
                                          QStringLiteral("soft.rep : символьная ссылка")}));
  EXPECT_EQ(Entries(target.folder), (QStringList{"deep.rep", "plain.rep"}));
  EXPECT_EQ(target.Read("deep.rep"), "deep");
  EXPECT_EQ(target.parent.Read("secret"), "secret");
  // The private folder is gone afterwards.
  EXPECT_FALSE(unpackedInto.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(unpackedInto));
}

TEST(ExtractArchive, UnreadableArchivesPlaceNothingPartial) {
  // The placed column is checked against both the result and the folder. The truncated archive
  // keeps first.rep, which was complete before the cut, while the entry that was cut leaves no
  // trace. An error names the archive, or carries the runner's own text when arj failed.
  const struct {
    const char* title;
    QString archive;
    ArjRunner runner;
    QStringList placed;
    QString errorHas;
  } cases[] = {
      {"garbage", Fixture("corrupt.zip"), NoArj(), {}, Fixture("corrupt.zip")},
      {"cut in the middle of an entry", Fixture("truncated.zip"), NoArj(), {"first.rep"},
       Fixture("truncated.zip")},
      {"missing", Fixture("absent.zip"), NoArj(), {}, Fixture("absent.zip")},
      {"not an archive", Fixture("make_archive_fixtures.sh"), NoArj(), {},
       Fixture("make_archive_fixtures.sh")},
      {"arj fails", Fixture("reports.arj"), NoArj(), {}, QStringLiteral("no arj here")},
      {"arj archive missing", Fixture("absent.arj"), RunArj, {}, "arj failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const Target target;
    const ExtractResult result = Extract(c.archive, target.folder, c.runner);
    EXPECT_FALSE(result.readable);
    EXPECT_TRUE(result.error.contains(c.errorHas)) << result.error.toStdString();
    EXPECT_EQ(result.placed, c.placed);
    EXPECT_EQ(Entries(target.folder), c.placed);
  }
}

TEST(ExtractArchive, CorruptZipErrorIsRussianAndNamesTheArchive) {
  const Target target;
  const ExtractResult result = Extract(Fixture("corrupt.zip"), target.folder);
  EXPECT_TRUE(result.error.startsWith(
      QStringLiteral("Не удается прочитать архив \"%1\" : ").arg(Fixture("corrupt.zip"))))
      << result.error.toStdString();
}

TEST(PackZip, ReadsBackIdentical) {
  // The rows cover a plain file, a Cyrillic name with content repeated 200 times, and an empty
  // file, which must come back as a file of zero bytes and not vanish.
  const struct {
    const char* name;
    QByteArray content;
  } cases[] = {
      {"vega.rep", Report("Vega", 15)},
      {"Отчет.rep", Report("Vega", 16).repeated(200)},
      {"empty.rep", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder work;
    const QString name = QString::fromUtf8(c.name);
    work.Write("out/" + name, c.content);
    PackZip(work("out/" + name), work("packed.zip"));
    // Checked before the folder back is made, so a temporary file left beside the new archive
    // would show.
    EXPECT_EQ(Entries(work.path()), (QStringList{"out", "packed.zip"}));

    work.MakeFolder("back");
    const ExtractResult result = Extract(work("packed.zip"), work("back"));
    EXPECT_TRUE(result.readable) << result.error.toStdString();
    EXPECT_EQ(result.placed, QStringList{name});
    EXPECT_EQ(work.Read("back/" + name), c.content);
  }
}

TEST(PackZip, ReplacesAnOlderArchive) {
  const TempFolder work;
  work.Write("a.rep", "first");
  // The old content is no ZIP at all, so PackZip must replace the file rather than open it and add
  // an entry.
  work.Write("packed.zip", "old archive");
  PackZip(work("a.rep"), work("packed.zip"));
  work.MakeFolder("back");
  const ExtractResult result = Extract(work("packed.zip"), work("back"));
  EXPECT_EQ(result.placed, QStringList{"a.rep"});
  EXPECT_EQ(work.Read("back/a.rep"), "first");
}

TEST(PackZip, FailureThrowsNamingTheFile) {
  const TempFolder work;
  work.Write("a.rep", "report");
  work.Write("locked.zip", "kept");
  // On POSIX, replacing a file by renaming another over it needs write access to the folder alone,
  // so the expected failure must come from the permissions of the archive itself.
  QFile::setPermissions(work("locked.zip"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  // The error must name the file at fault: the archive in the first two rows, the source in the
  // third.
  const struct {
    const char* title;
    QString source;
    QString packed;
    QString named;
  } cases[] = {
      {"missing folder", work("a.rep"), work("missing/t.zip"), work("missing/t.zip")},
      {"read-only archive", work("a.rep"), work("locked.zip"), work("locked.zip")},
      {"missing source", work("none.rep"), work("t.zip"), work("none.rep")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    try {
      PackZip(c.source, c.packed);
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_TRUE(e.text().contains(c.named)) << e.text().toStdString();
    }
  }
  // A failed pack leaves the old archive as it was, and the missing source leaves no t.zip behind.
  EXPECT_EQ(work.Read("locked.zip"), "kept");
  EXPECT_EQ(Entries(work.path()), (QStringList{"a.rep", "locked.zip"}));
}

}  // namespace
}  // namespace zunt
