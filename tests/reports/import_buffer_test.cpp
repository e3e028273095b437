/*
 * Drives the import buffer, which unpacks the archives lying in "!!Import", then stores them in
 * "!ZIP" or deletes them, and which lists and deletes files in both folders. A test puts prepared
 * archives in place, sets the player's answers, calls the buffer and then compares the folders and
 * the exact messages. The folder, the fake dialogs and the fake desktop are shared with the buffer
 * through the session, so answers and switches must be set before the call that uses them. After
 * an archive is unpacked comes a question, and its answer decides whether the work goes on.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "commands/reports/import_buffer.h"
#include "app/errors.h"
#include "reports/report_fixture.h"
#include "support/full_disk.h"

namespace zunt {
namespace {

class ImportBufferTest : public test::SessionTest {
 protected:
  // The base set-up comes first, because the buffer is built on the session that it starts.
  // Registering arj makes that program count as found; the first test shows that a RAR archive
  // does without an outside program.
  void SetUp() override {
    SessionTest::SetUp();
    desktop.onPath[QStringLiteral("arj")] = QStringLiteral("/usr/bin/arj");
    buffer_ = std::make_unique<ImportBuffer>(S());
  }
  // Copies a prepared archive into the import folder under a name of the test's choice, which sets
  // both its extension's letter case and its place in the order of work. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void Fixture(const char* name, const QString& as) {
    QFile f(QStringLiteral(ZUNT_TEST_DATA "/fixtures/") + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    dir.Write(QStringLiteral("!!Import/") + as, f.readAll());
  }
  // Hidden files are left out, so tests that care about them ask for them by name. The sorting is
  // case-sensitive: "B.ZIP" comes before "a.zip".
  QStringList Files(const char* folder) { return QDir(dir(QString::fromLatin1(folder))).entryList(QDir::Files, QDir::Name); }
  // The question asked once an archive has been unpacked, with the archive's full path in it.
  QString After(const QString& archive) {
    return QStringLiteral("OkCancel(confirmation): После распаковки архива : ") + dir(QStringLiteral("!!Import/")) + archive +
           QStringLiteral(" - \"нажмите\" Ok. Cancel - прервать");
  }
  // Built in SetUp and not in a constructor, since it needs a started session.
  std::unique_ptr<ImportBuffer> buffer_;
};

TEST_F(ImportBufferTest, EachKindOfArchiveIsUnpackedWithoutFoldersAndMovedToTheStore) {
  // The odd letter case of the extensions is part of the test: "RAR" and "Arj" must be recognised
  // like the lower-case forms.
  Fixture("rar4-nested.rar", QStringLiteral("b.RAR"));
  Fixture("reports.arj", QStringLiteral("c.Arj"));
  dir.Write(QStringLiteral("!!Import/a.rep"), "kept as it is");
  // One OK for each of the two archives; the first lets the second be unpacked, and both send
  // their archive to the store.
  dialogs.okCancel = {true, true};
  buffer_->Unpack();
  EXPECT_EQ(dialogs.Said(), (QStringList{After(QStringLiteral("b.RAR")), After(QStringLiteral("c.Arj"))}));
  // Each archive has its progress, closed before the question after it.
  EXPECT_EQ(dialogs.shown.mid(0, 3),
            (QStringList{QStringLiteral("Progress: Раз`архивирование : ") + dir(QStringLiteral("!!Import/b.RAR")) + " (1000)",
                         QStringLiteral("Progress done: 1000"), After(QStringLiteral("b.RAR"))}));
  EXPECT_EQ(Files("!!Import"), (QStringList{QStringLiteral("GalRep.015"), QStringLiteral("a.rep"), QStringLiteral("orion.rep"),
                                            QStringLiteral("新規テキスト ドキュメント.txt"),
                                            QStringLiteral("漢字長いファイル名long-filename-in-漢字.txt")}));
  EXPECT_EQ(Files("!ZIP"), (QStringList{QStringLiteral("b.RAR"), QStringLiteral("c.Arj")}));
  // Only the ARJ archive was handed to an outside program. The arj command "e" extracts without
  // folder paths, and "-y" answers its questions with yes, so it does not stop to wait for input.
  ASSERT_EQ(desktop.ran.size(), 1);
  EXPECT_EQ(desktop.ran[0].arguments.mid(0, 3),
            (QStringList{QStringLiteral("e"), QStringLiteral("-y"), dir(QStringLiteral("!!Import/c.Arj"))}));
}

TEST_F(ImportBufferTest, CancelAtTheFirstQuestionLeavesTheRest) {
  Fixture("reports.zip", QStringLiteral("a.zip"));
  Fixture("reports.arj", QStringLiteral("c.arj"));
  dialogs.okCancel = {false};
  // With this off, OK would delete the archive instead of storing it, so the Cancel below is what
  // saves "a.zip".
  buffer_->moveToZip = false;
  buffer_->Unpack();
  EXPECT_EQ(dialogs.shown.last(), After(QStringLiteral("a.zip")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/a.zip")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/c.arj")));
  // No program was started, which shows that the ARJ archive was not even begun after the Cancel.
  EXPECT_TRUE(desktop.ran.isEmpty());
}

TEST_F(ImportBufferTest, AnUnreadableArchiveStaysAndATakenNameIsNeverReplaced) {
  Fixture("corrupt.zip", QStringLiteral("bad.zip"));
  Fixture("reports.zip", QStringLiteral("good.ZIP"));
  dir.Write(QStringLiteral("!!Import/VEGA.REP"), "mine");
  // One answer is enough for two archives: the unreadable one gives a message and no question.
  dialogs.okCancel = {true};
  buffer_->moveToZip = false;
  buffer_->Unpack();
  const QStringList said = dialogs.Said();
  // The list is indexed up to 3 below, so a wrong length has to end the test here.
  ASSERT_EQ(said.size(), 4) << said.join(u'\n').toStdString();
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("Message: Архив не распакован : \"") + dir(QStringLiteral("!!Import/bad.zip"))));
  EXPECT_TRUE(said[1].startsWith(QStringLiteral("Message: Из архива \"") + dir(QStringLiteral("!!Import/good.ZIP")) +
                                 QStringLiteral("\" не извлечены :\n\"../evil.rep\" - путь ведет вне \"!!Import\"\n")));
  // "vega.rep" is renamed although the file there is "VEGA.REP": names that differ only in letter
  // case count as the same, and the newcomer gets "-1" before its extension.
  EXPECT_EQ(said[2], QStringLiteral("Message: Из архива \"") + dir(QStringLiteral("!!Import/good.ZIP")) +
                         QStringLiteral("\" файлы, чьи имена в \"!!Import\" уже заняты, извлечены под новыми именами :\n"
                                        "\"vega.rep\" -> \"vega-1.rep\""));
  EXPECT_EQ(said[3], After(QStringLiteral("good.ZIP")));
  EXPECT_EQ(dir.Read(QStringLiteral("!!Import/VEGA.REP")), QByteArray("mine"));
  EXPECT_TRUE(dir.Read(QStringLiteral("!!Import/vega-1.rep")).startsWith("Vega Report for Galaxy PLUS Andromeda Turn 15"));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/bad.zip")));
  EXPECT_FALSE(dir.Exists(QStringLiteral("!!Import/good.ZIP")));  // deleted: the box to keep it is off
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/lyra.rep")));
}

// Two mailed archives with one report name: both reports stay, and the
// entry named like its own archive does not replace it.
TEST_F(ImportBufferTest, OneNameInTwoArchivesKeepsBoth) {
  Fixture("same-a.zip", QStringLiteral("same-a.zip"));
  Fixture("same-b.zip", QStringLiteral("same-b.zip"));
  dialogs.okCancel = {true, true};
  buffer_->Unpack();
  // The archive still lies in the folder while it is unpacked, so its entry "same-b.zip" finds its
  // name taken and becomes "same-b-1.zip". For "GalRep.003" the number goes after the whole name,
  // not before the "003".
  EXPECT_EQ(Files("!!Import"), (QStringList{QStringLiteral("GalRep.003"), QStringLiteral("GalRep.003-1"),
                                            QStringLiteral("same-b-1.zip")}));
  EXPECT_TRUE(dir.Read(QStringLiteral("!!Import/GalRep.003")).startsWith("Vega Report"));
  EXPECT_TRUE(dir.Read(QStringLiteral("!!Import/GalRep.003-1")).startsWith("Lyra Report"));
  EXPECT_EQ(dir.Read(QStringLiteral("!!Import/same-b-1.zip")), "not the archive\r\n");
  EXPECT_EQ(Files("!ZIP"), (QStringList{QStringLiteral("same-a.zip"), QStringLiteral("same-b.zip")}));
  EXPECT_TRUE(dialogs.Said().contains(QStringLiteral("Message: Из архива \"") + dir(QStringLiteral("!!Import/same-b.zip")) +
                                      QStringLiteral("\" файлы, чьи имена в \"!!Import\" уже заняты, извлечены под новыми именами :\n"
                                                     "\"GalRep.003\" -> \"GalRep.003-1\"\n\"same-b.zip\" -> \"same-b-1.zip\"")));
}

// The refusals name each entry and say why; a very long name is cut so
// the message stays readable.
TEST_F(ImportBufferTest, RefusedEntriesAreNamedWithTheirReasons) {
  Fixture("names.zip", QStringLiteral("names.zip"));
  dialogs.okCancel = {true};
  buffer_->Unpack();
  // One message for all refusals together, then the question after the archive.
  ASSERT_EQ(dialogs.Said().size(), 2);
  // A control character and unreadable bytes are shown as escapes. The long name is cut to its
  // first 50 characters, an ellipsis and its last 20 (16 letters and ".rep"), with the full length
  // of 304 after it.
  EXPECT_EQ(dialogs.Said()[0], QStringLiteral("Message: Из архива \"") + dir(QStringLiteral("!!Import/names.zip")) +
                                   QStringLiteral("\" не извлечены :\n"
                                                  "\"\\x1b[31mred.rep\" - имя с управляющими символами\n\"") +
                                   QString(50, u'L') + QStringLiteral("…") + QString(16, u'L') +
                                   QStringLiteral(".rep (304 символов)\" - имя длиннее 255 байт\n"
                                                  "\"\\xFF\\xFE\\xFD\\xFC.rep\" - имя не читается ни как UTF-8, ни в кодировке DOS"));
  EXPECT_EQ(Files("!!Import"), (QStringList{QStringLiteral("ok.rep")}));  // and the hidden .x.rep
  // Files() does not list hidden names, so this one is looked up directly.
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/.x.rep")));
}

// Hidden names are listed like the others; what a killed write left is not.
TEST_F(ImportBufferTest, HiddenFilesAreListedButUnfinishedWritesAreNot) {
  dir.Write(QStringLiteral("!!Import/.x.rep"), "x");
  dir.Write(QStringLiteral("!!Import/.zunt-AbC123.part"), "half");
  dir.Write(QStringLiteral("!!Import/a.rep"), "x");
  EXPECT_EQ(buffer_->ImportFiles(), (QStringList{QStringLiteral(".x.rep"), QStringLiteral("a.rep")}));
}

// A full disk while unpacking: the command ends with the reason, the
// archive stays, nothing half-written is left.
TEST_F(ImportBufferTest, AWriteFailureEndsTheUnpackingAndKeepsTheArchive) {
  Fixture("bomb.zip", QStringLiteral("big.zip"));
  Fixture("reports.zip", QStringLiteral("later.zip"));
  // No file may grow beyond 1 MiB, which the entry of "big.zip" does, so its writing fails part of
  // the way.
  test::FileSizeLimit limit(1 << 20);
  try {
    buffer_->Unpack();
    // Reached when Unpack returns normally; the write error has to leave it as an exception.
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("Ошибка записи файла : \"") + dir(QStringLiteral("!!Import/bomb.rep")) + "\"\n"))
        << e.text().toStdString();
  }
  // "later.zip" comes after the failing archive and is still packed, because the error ends the
  // whole run and not just one archive.
  EXPECT_EQ(Files("!!Import"), (QStringList{QStringLiteral("big.zip"), QStringLiteral("later.zip")}));
  EXPECT_TRUE(Files("!ZIP").isEmpty());
}

TEST_F(ImportBufferTest, UnpackingOffOnlyRereads) {
  Fixture("reports.zip", QStringLiteral("a.zip"));
  buffer_->unpack = false;
  buffer_->Unpack();
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(Files("!!Import"), QStringList{QStringLiteral("a.zip")});
}

TEST_F(ImportBufferTest, DeletionsAskAndFollowTheirMasks) {
  for (const char* name : {"a.zip", "B.ZIP", "x.rep", "GalRep.004", "note.txt"})
    dir.Write(QStringLiteral("!!Import/") + QString::fromLatin1(name), "x");
  buffer_->maskIndex = 4;  // "Отчеты Саргоны" *.rep
  EXPECT_EQ(buffer_->ImportFiles(), QStringList{QStringLiteral("x.rep")});
  dialogs.okCancel = {true, true};
  // In spite of the word ALL in its two questions, the deletion keeps to the mask: only "x.rep"
  // goes.
  buffer_->DeleteAllImportFiles();
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете удалить ВСЕ файлы из Импорта ?"),
                                        QStringLiteral("OkCancel(confirmation): Последний раз спрашиваю. Удалить ВСЕ файлы из Импорта ?")}));
  EXPECT_EQ(Files("!!Import"), (QStringList{QStringLiteral("B.ZIP"), QStringLiteral("GalRep.004"), QStringLiteral("a.zip"),
                                            QStringLiteral("note.txt")}));
  buffer_->maskIndex = 5;  // "Отчеты Msk" galrep.*
  // The mask is matched without regard to case, so "galrep.*" finds "GalRep.004".
  EXPECT_EQ(buffer_->ImportFiles(), QStringList{QStringLiteral("GalRep.004")});
  dialogs.okCancel = {true, true};
  buffer_->DeleteZipFilesFromImport();  // every ZIP, whatever the mask
  EXPECT_EQ(Files("!!Import"), (QStringList{QStringLiteral("GalRep.004"), QStringLiteral("note.txt")}));
  dialogs.okCancel = {false};
  buffer_->DeleteImportFile(QStringLiteral("note.txt"));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/note.txt")));

  // Drops the questions so far, so the checks below see those of the archive store alone.
  dialogs.shown.clear();
  buffer_->DeleteAllArchives();  // an empty store asks nothing
  EXPECT_TRUE(dialogs.shown.isEmpty());
  dir.Write(QStringLiteral("!ZIP/old.zip"), "x");
  dialogs.okCancel = {true};
  buffer_->DeleteArchiveFile(QStringLiteral("old.zip"));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("OkCancel(confirmation): Удалить этот файл : \"") + dir(QStringLiteral("!ZIP/old.zip")) + u'"'});
  EXPECT_TRUE(Files("!ZIP").isEmpty());
}

// An archive cut in the middle: what came out is named, and the archive
// stays for another try.
TEST_F(ImportBufferTest, APartlyUnpackedArchiveIsNotReportedAsNotUnpacked) {
  Fixture("truncated.zip", QStringLiteral("cut.zip"));
  buffer_->Unpack();
  // Just the message and no question: a broken archive is not followed by one, so no answer was
  // set.
  ASSERT_EQ(dialogs.Said().size(), 1);
  // The wording differs from that for an archive that gave nothing, and the files that did come
  // out are named.
  EXPECT_TRUE(dialogs.Said()[0].startsWith(QStringLiteral("Message: Архив распакован не полностью : \"") +
                                          dir(QStringLiteral("!!Import/cut.zip")) +
                                          QStringLiteral("\"\nИзвлечены : first.rep\n")))
      << dialogs.Said()[0].toStdString();
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/cut.zip")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("!!Import/first.rep")));
}

}  // namespace
}  // namespace zunt
