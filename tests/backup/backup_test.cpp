// The copy of a workspace and its restoring, through the library: what goes
// in, what comes back, and every way a copy is refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/errors.h"
#include "backup/workspace_backup.h"
#include "support/printers.h"
#include "tests/backup/backup_support.h"

namespace zunt {
namespace {

using namespace test::backup;

// One workspace from the corpus for the whole program: the tests only read it.
class BackupTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, since filling the workspace means running the
  // real program. A failed ASSERT in MakeCorpusWorkspace ends that helper alone.
  static void SetUpTestSuite() {
    workspace_ = new test::TempFolder;
    runtime_ = new test::TempFolder;
    MakeCorpusWorkspace(workspace_->path(), runtime_->path());
  }
  static void TearDownTestSuite() {
    delete workspace_;
    delete runtime_;
  }
  // Good only between the suite's set-up and tear-down, as the pointer is null before. The path
  // ends with a slash, so names are appended to it directly.
  static QString W() { return workspace_->path(); }
  // A new one for each test, because gtest builds a fixture object per test. The checks that list
  // the whole folder rely on it starting empty.
  test::TempFolder out;

 private:
  static inline test::TempFolder* workspace_ = nullptr;
  static inline test::TempFolder* runtime_ = nullptr;
};

// Gives the permission bits alone, without the file's type. When stat fails the expectation is
// recorded and the zeroed structure yields 0.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 0777;
}

TEST_F(BackupTest, AWorkspaceComesBackEqualFileByFileAndRecordByRecordFromEitherFormat) {
  // The name's ending tells the two formats apart; both must give the same result.
  for (const char* name : {"copy.tar.zst", "copy.zip"}) {
    SCOPED_TRACE(name);
    const QString archive = out(QString::fromLatin1(name));
    const BackupSummary written = WriteBackup(W(), archive);
    EXPECT_TRUE(written.skipped.isEmpty()) << written.skipped.join(u'\n').toStdString();
    // It holds the passwords.
    EXPECT_EQ(ModeOf(archive), 0600u);
    // The counts noted while writing and those found on reading back are worked out separately, so
    // they are compared.
    const BackupSummary checked = VerifyBackup(archive);
    EXPECT_EQ(checked.files, written.files);
    EXPECT_EQ(checked.bytes, written.bytes);

    const QString restored = out(QString::fromLatin1(name) + QStringLiteral("-restored/"));
    const RestoreSummary summary = RestoreBackup(archive, restored);
    EXPECT_EQ(summary.contents.files, written.files);
    EXPECT_GT(summary.records, 0);
    // WorkspaceTree leaves the store out, so the store is compared by its rows in the next check.
    // Rows are what has to match there; the bytes of two equal stores may differ.
    EXPECT_EQ(WorkspaceTree(restored), WorkspaceTree(W()));
    EXPECT_EQ(StoreRows(restored + QStringLiteral("Zunt.db")), StoreRows(W() + QStringLiteral("Zunt.db")));
    // The store restored from the archive must be as closed to other users as the archive itself.
    EXPECT_EQ(ModeOf(restored + QStringLiteral("Zunt.db")), 0600u);
    // Nothing of the work is left beside the new folder.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter(
                  QStringLiteral(".zunt-restore")),
              QStringList());
  }
}

// Works on a workspace of its own, restored from a first copy, because the files added below must
// not reach the one the other tests share.
TEST_F(BackupTest, TheRunningProgramsEntriesAndHalfWrittenFilesStayOutAndLinksAreSaidToBeLeftOut) {
  test::TempFolder ws;
  const QString archive = out(QStringLiteral("all.tar.zst"));
  WriteBackup(W(), archive);
  RestoreBackup(archive, ws.path() + QStringLiteral("w/"));
  const QString root = ws.path() + QStringLiteral("w/");
  // What a running window has beside the store: its lock, its socket, the
  // store's log; and what a killed copy left half-written.
  QFile(root + QStringLiteral("Zunt.lock")).open(QIODevice::WriteOnly);
  // Binding a Unix socket to a path makes an entry in the file system, which stays there after the
  // socket is closed.
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketPath = QFile::encodeName(root + QStringLiteral("Zunt.socket"));
  // The path field of a socket address is short. The strict comparison leaves room for the closing
  // zero, which the zeroed structure already holds.
  ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // A socket of the player's own elsewhere in the tree is no file either.
  const QByteArray other = QFile::encodeName(root + QStringLiteral("Andromeda/other.socket"));
  const int otherSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un otherAddress{};
  otherAddress.sun_family = AF_UNIX;
  std::memcpy(otherAddress.sun_path, other.constData(), size_t(other.size()));
  ASSERT_EQ(::bind(otherSocket, reinterpret_cast<sockaddr*>(&otherAddress), sizeof(otherAddress)), 0);
  QFile(root + QStringLiteral("Andromeda/.zunt-AbC123.part")).open(QIODevice::WriteOnly);
  // The link points to a file that exists, so a copy that followed it would put that file's
  // content in the archive.
  ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), root + QStringLiteral("Andromeda/link")));
  // Written over the first archive, which has served its purpose once the workspace is restored.
  const BackupSummary written = WriteBackup(root, archive);
  ::close(socket);
  ::close(otherSocket);
  // Only the link and the foreign socket are reported. The lock, the program's socket and the
  // half-written part are left out without a word, as they are not the player's.
  EXPECT_EQ(written.skipped,
            (QStringList{QStringLiteral("Andromeda/link : ссылка"), QStringLiteral("Andromeda/other.socket : не обычный файл")}));
  const QString again = ws.path() + QStringLiteral("again/");
  RestoreBackup(archive, again);
  // exists() follows a link and is false when its target is gone, so isSymLink() is asked as well.
  for (const char* absent :
       {"Zunt.lock", "Zunt.socket", "Andromeda/.zunt-AbC123.part", "Andromeda/link", "Andromeda/other.socket"})
    EXPECT_FALSE(QFileInfo(again + QString::fromLatin1(absent)).exists() ||
                 QFileInfo(again + QString::fromLatin1(absent)).isSymLink())
        << absent;
  // None of the additions touched the store, so its rows still equal those of the shared
  // workspace.
  EXPECT_EQ(StoreRows(again + QStringLiteral("Zunt.db")), StoreRows(W() + QStringLiteral("Zunt.db")));
}

TEST_F(BackupTest, ARestoreGoesOnlyIntoAnEmptyOrNewFolder) {
  const QString archive = out(QStringLiteral("c.tar.zst"));
  WriteBackup(W(), archive);
  // An empty folder that is there already is taken.
  out.MakeFolder(QStringLiteral("empty"));
  EXPECT_NO_THROW(RestoreBackup(archive, out(QStringLiteral("empty"))));
  EXPECT_TRUE(QFileInfo::exists(out(QStringLiteral("empty/Zunt.db"))));
  // A folder with anything in it, a hidden file too, is refused by name and
  // left as it was.
  for (const char* file : {"busy/notes.txt", "hidden/.x"}) {
    // The second name begins with a dot, so a check for emptiness that overlooked hidden files
    // would let it through.
    out.Write(QString::fromLatin1(file), "mine");
    // The part before the first slash: "busy" from "busy/notes.txt".
    const QString folder = out(QString::fromLatin1(file).section(u'/', 0, 0));
    // Caught by hand and not with EXPECT_THROW, since the text must name the folder.
    try {
      RestoreBackup(archive, folder);
      ADD_FAILURE() << "restored into " << file;
    } catch (const MyInvalid& e) {
      EXPECT_EQ(e.text(), NotEmptyFolderText(folder)) << e.text().toStdString();
    }
    // One entry, the file put there above: nothing was added and nothing removed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
  }
  // Over a workspace least of all.
  EXPECT_THROW(RestoreBackup(archive, W()), MyInvalid);
  // A file is no folder.
  out.Write(QStringLiteral("file"), "x");
  // A path taken by a plain file gets the same kind of refusal as a folder in use.
  EXPECT_THROW(RestoreBackup(archive, out(QStringLiteral("file"))), MyInvalid);
}

// The text a refused copy names: the archive, the entry and why.
void ExpectRefused(const QString& archive, const QString& entry, const QString& why, const test::TempFolder& out) {
  // The text must hold both the archive's path and the entry with its reason. The words around
  // them are not compared.
  const QString named = QStringLiteral("\"%1\"").arg(archive);
  const QString said = QStringLiteral("запись \"%1\" — %2").arg(entry, why);
  // Checking and restoring are tried one after the other, because both must refuse the copy for
  // the same entry and the same reason. An exception of another type is not caught here and fails
  // the test.
  try {
    VerifyBackup(archive);
    ADD_FAILURE() << "checked as whole";
  } catch (const BackupFault& e) {
    EXPECT_TRUE(e.text().contains(named) && e.text().contains(said)) << e.text().toStdString();
  }
  // The target lies in the same folder as the archive, so work left beside it would show in the
  // listing below. That listing expects the archive alone, so callers must pass a folder that
  // holds nothing else.
  const QString target = out(QStringLiteral("target"));
  try {
    RestoreBackup(archive, target);
    ADD_FAILURE() << "restored";
  } catch (const BackupFault& e) {
    EXPECT_TRUE(e.text().contains(named) && e.text().contains(said)) << e.text().toStdString();
  }
  // Nothing of it anywhere: neither the folder nor the work beside it.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QFileInfo(archive).fileName()});
}

// One text for several faults, among them a harmless-looking name that does not lie under
// "workspace/".
const QString kUnsafe = QStringLiteral("небезопасное имя (абсолютный путь, \"..\" или недопустимый символ)");

TEST_F(BackupTest, ACopyThatIsNotWhatItsListSaysOrHasAnUnsafeEntryIsRefusedNamingTheFileAndTheEntry) {
  // The content is 10 bytes long: eight for "[COMMON]" and two for the line end. The size cases
  // below count on that number.
  const Entry ini{"workspace/Zunt.ini", "[COMMON]\r\n"};
  const Entry extra{"workspace/extra.txt", "extra"};
  // Adds a list that fits the entries, so the fault under test is the entry's name or kind and not
  // a mismatch. ManifestOf passes over links, devices and names outside "workspace/", yet these
  // must be refused for what they are and not as unlisted.
  const auto withList = [](QList<Entry> entries) {
    entries.append({"manifest.json", ManifestOf(entries)});
    return entries;
  };
  // Just the hash is exchanged and the size stays 10, so the size check cannot be what refuses the
  // copy.
  QByteArray otherHash = ManifestOf({ini});
  otherHash.replace(Sha256(ini.content), Sha256("other"));
  // Here the hash stays right and the size becomes 99.
  QByteArray otherSize = ManifestOf({ini});
  otherSize.replace(QByteArray("\"size\": ") + QByteArray::number(ini.content.size()), "\"size\": 99");
  // Guards the replacement above: if the JSON were spaced differently, nothing would be replaced
  // and the case would test a sound copy.
  ASSERT_NE(otherSize, ManifestOf({ini}));
  struct Case {
    const char* what;
    QList<Entry> entries;
    QString entry, why;
  };
  // Each case gives the entries in packing order, then the entry and the reason the refusal must
  // name. In "workspace/a/../../zunt-evil" the first ".." only leads back to "workspace" and the
  // second leaves it, so looking at the start of the name is not enough. The control character is
  // expected spelled out as \x1b, so that the message does not send it raw to a terminal.
  const QList<Case> cases{
      {"a file's SHA-256", {ini, {"manifest.json", otherHash}}, "workspace/Zunt.ini",
       QStringLiteral("SHA-256 не совпадает с описью")},
      {"a file's size", {ini, {"manifest.json", otherSize}}, "workspace/Zunt.ini",
       QStringLiteral("размер 10 байт, по описи 99")},
      {"a file not listed", {ini, extra, {"manifest.json", ManifestOf({ini})}}, "workspace/extra.txt",
       QStringLiteral("нет в описи")},
      {"a listed file missing", {ini, {"manifest.json", ManifestOf({ini, extra})}}, "workspace/extra.txt",
       QStringLiteral("есть в описи, нет в архиве")},
      {"no list", {ini}, "manifest.json", QStringLiteral("нет описи в архиве")},
      {"an unreadable list", {ini, {"manifest.json", "{not json"}}, "manifest.json", QStringLiteral("опись не читается")},
      {"an absolute path", withList({ini, {"/tmp/zunt-evil", "x"}}), "/tmp/zunt-evil", kUnsafe},
      {"a parent folder", withList({ini, {"workspace/../zunt-evil", "x"}}), "workspace/../zunt-evil", kUnsafe},
      {"a parent folder deeper", withList({ini, {"workspace/a/../../zunt-evil", "x"}}), "workspace/a/../../zunt-evil",
       kUnsafe},
      {"outside the workspace folder", withList({ini, {"zunt-evil", "x"}}), "zunt-evil", kUnsafe},
      {"a control character", withList({ini, {"workspace/a\x1b[31m", "x"}}), "workspace/a\\x1b[31m", kUnsafe},
      {"a link out", withList({ini, {"workspace/out", {}, AE_IFLNK, "/etc"}}), "workspace/out",
       QStringLiteral("ссылка")},
      {"a hard link", withList({ini, {"workspace/hard", {}, AE_IFREG, "workspace/Zunt.ini", true}}), "workspace/hard",
       QStringLiteral("ссылка")},
      {"a device", withList({ini, {"workspace/dev", {}, AE_IFCHR}}), "workspace/dev", QStringLiteral("не обычный файл")},
      {"the store's log", withList({ini, {"workspace/Zunt.db-wal", "x"}}), "workspace/Zunt.db-wal",
       QStringLiteral("служебный файл работающей программы")},
      {"an entry twice", withList({ini, ini}), "workspace/Zunt.ini", QStringLiteral("повторяется")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, as ExpectRefused wants the archive to be alone in it.
    test::TempFolder folder;
    const QString archive = folder(QStringLiteral("bad.tar.zst"));
    Pack(archive, c.entries);
    ExpectRefused(archive, c.entry, c.why, folder);
  }
}

TEST_F(BackupTest, ACopyWhoseStoreIsNotTheProgramsIsNotRestored) {
  // The name is the store's but the content is plain text, so nothing can open it as a database.
  const QList<Entry> entries{{"workspace/Zunt.db", "not a store at all, though listed as it is"}};
  const QString archive = out(QStringLiteral("odd.tar.zst"));
  // The list is made from the same entries, so the size and the hash agree with the content.
  Pack(archive, entries + QList<Entry>{{"manifest.json", ManifestOf(entries)}});
  // The list holds: the check of the archive finds nothing wrong with it.
  EXPECT_EQ(VerifyBackup(archive).files, 1);
  // The fault comes out only when the restore opens the store, which the check of the archive does
  // not do.
  try {
    RestoreBackup(archive, out(QStringLiteral("r")));
    ADD_FAILURE() << "restored";
  } catch (const BackupFault& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("Резервная копия \"%1\" повреждена или не годится : запись "
                                                   "\"workspace/Zunt.db\" — ")
                                        .arg(archive)))
        << e.text().toStdString();
    // The store is opened in a work folder, whose name would mean nothing to the player; the text
    // must speak of the entry in the archive.
    EXPECT_FALSE(e.text().contains(QStringLiteral(".zunt-restore"))) << e.text().toStdString();
  }
  // Neither the target nor the work folder outlives the refusal, though the files had been
  // unpacked by then.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("odd.tar.zst")});
}

TEST_F(BackupTest, ADamagedOrCutArchiveIsRefusedNamingTheFile) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(QByteArray&)> damage;
  };
  // The places are fractions of the size because the archive's length is not fixed. Flipping a
  // byte or filling with 'z' keeps the length, so those cases cannot be noticed by size alone; the
  // others shorten the file.
  const QList<Case> cases{
      {"a byte flipped", "copy.tar.zst", [](QByteArray& b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x20); }},
      {"cut in half", "copy.tar.zst", [](QByteArray& b) { b.truncate(b.size() / 2); }},
      {"its end cut", "copy.tar.zst", [](QByteArray& b) { b.chop(40); }},
      {"a byte flipped in a ZIP", "copy.zip", [](QByteArray& b) { b[b.size() / 3] = char(b[b.size() / 3] ^ 0x01); }},
      {"a ZIP cut", "copy.zip", [](QByteArray& b) { b.truncate(b.size() * 2 / 3); }},
      {"no archive at all", "copy.tar.zst", [](QByteArray& b) { b.fill('z'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const QString archive = folder(QString::fromLatin1(c.name));
    // A sound copy is written anew for each case, so one kind of damage never adds to another.
    WriteBackup(W(), archive);
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    c.damage(bytes);
    // Emptied before it is rewritten, else a shortened archive would keep its old bytes past the
    // cut.
    ASSERT_TRUE(f.resize(0));
    f.seek(0);
    f.write(bytes);
    f.close();
    // The same damaged file goes through the check and then the restore; each must throw
    // BackupFault by itself.
    for (const auto& work : std::initializer_list<std::function<void()>>{
             [&] { VerifyBackup(archive); }, [&] { RestoreBackup(archive, folder(QStringLiteral("target"))); }}) {
      try {
        work();
        ADD_FAILURE() << "taken as whole";
      } catch (const BackupFault& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Резервная копия \"%1\" повреждена").arg(archive)))
            << e.text().toStdString();
        // Which entry is named depends on where the damage falls, so the test asks only that one
        // is named.
        EXPECT_TRUE(e.text().contains(QStringLiteral(" : запись \""))) << e.text().toStdString();
      }
    }
    EXPECT_FALSE(folder.Exists(QStringLiteral("target")));
    // The archive is all that remains, so the work folder is gone too, hidden or not.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
  }
}

}  // namespace
}  // namespace zunt
