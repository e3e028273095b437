// The store's transactions, its statements after a failure, and damaged
// files, on real SQLite files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <functional>

#include "app/errors.h"
#include "database/schema.h"
#include "database/early_store_check.h"
#include "database/store.h"
#include "database/store_recovery.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

sqlite3* Handle(const Store& store) {
  const QVariant v = store.Database().driver()->handle();
  return *static_cast<sqlite3* const*>(v.constData());
}

QStringList Options(const Store& store) {
  return store.Column(QStringLiteral("SELECT NAMEOPTION FROM LOpt ORDER BY CODEOPTION"));
}

void Add(const Store& store, int code, const QString& text = {}) {
  store.Run(QStringLiteral("INSERT INTO LOpt (CODEOPTION, NAMEOPTION) VALUES (?, ?)"),
            {code, text.isEmpty() ? QString::number(code) : text});
}

class StoreTransactions : public ::testing::Test {
 protected:
  test::TempFolder dir;
  std::unique_ptr<Store> store = Store::Open(dir(QStringLiteral("Zunt.db")));
};

// Each level undoes its own part; what is committed so far outlives an undo;
// a statement that needs no transaction runs between the levels.
TEST_F(StoreTransactions, NestedLevelsAreSavepointsOfOneTransaction) {
  const Store& s = *store;
  const struct {
    const char* title;
    std::function<void()> steps;
    QStringList kept;
  } cases[] = {
      {"an inner level undone, the outer committed",
       [&] { s.Begin(); Add(s, 1); s.Begin(); Add(s, 2); s.Rollback(); Add(s, 3); s.Commit(); },
       {QStringLiteral("1"), QStringLiteral("3")}},
      {"an inner level committed, the outer undone",
       [&] { s.Begin(); Add(s, 1); s.Begin(); Add(s, 2); s.Commit(); s.Rollback(); }, {}},
      {"three levels, the middle one undone with the one inside it",
       [&] { s.Begin(); Add(s, 1); s.Begin(); Add(s, 2); s.Begin(); Add(s, 3); s.Commit(); s.Rollback(); s.Commit(); },
       {QStringLiteral("1")}},
      {"committed so far, then undone",
       [&] { s.Begin(); Add(s, 1); s.Begin(); Add(s, 2); s.CommitSoFar(); Add(s, 3); s.Rollback(); s.Rollback(); },
       {QStringLiteral("1"), QStringLiteral("2")}},
      {"VACUUM outside, the levels open again after it",
       [&] {
         s.Begin(); Add(s, 1); s.Begin();
         std::optional<Store::Failure> vacuum = Store::Failure{};
         s.OutsideTransaction([&] { vacuum = s.Try(QStringLiteral("VACUUM")); });
         EXPECT_FALSE(vacuum) << vacuum->message.toStdString();
         EXPECT_EQ(s.TransactionDepth(), 2);
         Add(s, 2); s.Rollback(); Add(s, 3); s.Commit();
       },
       {QStringLiteral("1"), QStringLiteral("3")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    s.Run(QStringLiteral("DELETE FROM LOpt"));
    c.steps();
    EXPECT_EQ(s.TransactionDepth(), 0);
    EXPECT_EQ(Options(s), c.kept);
  }
  // Without a transaction every statement is its own.
  EXPECT_THROW(s.Commit(), StoreError);
}

// An inner level that changes megabytes of what the outer one wrote: its
// journal outgrows memory and goes to a temporary file, and the level is
// still undone whole.
TEST_F(StoreTransactions, AnInnerLevelChangingMegabytesIsUndoneWhole) {
  const Store& s = *store;
  const QString first(50000, u'a'), second(50000, u'b');
  s.Begin();
  for (int code = 1; code <= 60; ++code) Add(s, code, first + QString::number(code));
  s.Begin();
  s.Run(QStringLiteral("UPDATE LOpt SET NAMEOPTION = ? || CODEOPTION"), {second});
  s.Rollback();
  s.Commit();
  const QStringList kept = Options(s);
  ASSERT_EQ(kept.size(), 60);
  for (int code = 1; code <= 60; ++code) EXPECT_EQ(kept[code - 1], first + QString::number(code));
}

// A disk that fills while a transaction writes (a file-size limit, so the
// write fails for real): SQLite gives the whole transaction up, so nothing of
// it may be committed, not the part before the failure, nor what a caller
// that caught the failure went on to write.
TEST_F(StoreTransactions, ATransactionTheDiskEndedIsNeverCommittedInPart) {
  const Store& s = *store;
  // Few pages in memory: the pages written go to the log while the
  // statement runs, not only at the commit.
  s.Run(QStringLiteral("PRAGMA cache_size = 4"));
  Add(s, 1);
  s.Begin();
  Add(s, 2);
  s.Begin();
  bool failed = false;
  {
    const test::FileSizeLimit limit(QFileInfo(s.Path()).size() + 64 * 1024);
    try {
      for (int i = 0; i < 100; ++i) Add(s, 100 + i, QString(8000, QChar(u'а' + i % 32)));
    } catch (const StoreError&) {
      failed = true;
    }
  }
  ASSERT_TRUE(failed);
  // The caller caught it and goes on.
  Add(s, 3);
  EXPECT_THROW(s.Commit(), StoreError);
  EXPECT_EQ(s.TransactionDepth(), 1);
  EXPECT_THROW(s.Commit(), StoreError);
  EXPECT_EQ(s.TransactionDepth(), 0);
  EXPECT_EQ(Options(s), QStringList{QStringLiteral("1")});
  // The store works on as before.
  Add(s, 4);
  EXPECT_EQ(Options(s), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
}

// A text SQLite refuses to bind (here: longer than this connection takes)
// fails its statement, and the kept statement runs again afterwards. Qt
// drops the statement of a query whose values could not be bound, which
// then failed every later run with "Parameter count mismatch".
TEST_F(StoreTransactions, AStatementThatCouldNotBindItsValuesRunsAgain) {
  sqlite3_limit(Handle(*store), SQLITE_LIMIT_LENGTH, 1000);
  const QString insert = QStringLiteral("INSERT INTO LOpt (CODEOPTION, NAMEOPTION) VALUES (?, ?)");
  EXPECT_THROW(store->RunKept(insert, {1, QString(2000, u'x')}), StoreError);
  for (int code : {2, 3}) {
    try {
      store->RunKept(insert, {code, QStringLiteral("short")});
    } catch (const StoreError& e) {
      ADD_FAILURE() << e.text().toStdString();
    }
  }
  EXPECT_EQ(Options(*store), (QStringList{QStringLiteral("short"), QStringLiteral("short")}));
}

// Readable and writable by the player alone.
bool OwnerOnly(const QString& path) {
  const QFileDevice::Permissions p = QFileInfo(path).permissions();
  return (p & QFileDevice::ReadOwner) && !(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

QByteArray Digest(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A store of some size: letters whose texts fill many pages.
void FillStore(const QString& path, int letters) {
  const std::unique_ptr<Store> store = Store::Open(path);
  Transaction tx(*store);
  for (int i = 1; i <= letters; ++i)
    store->RunKept(QStringLiteral("INSERT INTO Mails (GAME, NUM, MAIL) VALUES (?, ?, ?)"),
                   {QStringLiteral("Andromeda"), i, QStringLiteral("Письмо %1 ").arg(i).repeated(200)});
  tx.Commit();
}

struct Damage {
  const char* title;
  std::function<void(QFile&)> apply;
};

const Damage kDamages[] = {
    {"pages in the middle overwritten",
     [](QFile& f) {
       const qint64 middle = f.size() / 2 / 4096 * 4096;
       f.seek(middle);
       f.write(QByteArray(3 * 4096, '\xAB'));
     }},
    {"the file cut to half its size", [](QFile& f) { f.resize(f.size() / 2 / 4096 * 4096); }},
};

// A real store of some size with the damage done to it.
void MakeDamagedStore(const QString& path, const Damage& damage) {
  FillStore(path, 300);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  damage.apply(f);
}

// Found at the opening, told with the file's name and what SQLite found,
// and the file not written to at all.
TEST(DamagedStoreFile, IsRefusedAtOpeningAndLeftAsItWas) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.title);
    test::TempFolder dir;
    const QString path = dir(QStringLiteral("Zunt.db"));
    MakeDamagedStore(path, d);
    const QByteArray before = Digest(path);
    // Looked at by the opening itself, and by the window's early check on
    // its thread: the same findings either way.
    QStringList findings[2];
    for (const bool early : {false, true}) {
      SCOPED_TRACE(early ? "early check" : "at the opening");
      try {
        EarlyStoreCheck check(early ? path : QString());
        Store::Open(path, Store::Check::Whole, early ? &check : nullptr);
        ADD_FAILURE() << "opened";
      } catch (const DamagedStore& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_FALSE(e.Findings().isEmpty());
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("База данных \"") + path + QStringLiteral("\" повреждена : ")))
            << e.text().toStdString();
        findings[early] = e.Findings();
      }
      EXPECT_EQ(Digest(path), before);
      EXPECT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    }
    EXPECT_EQ(findings[1], findings[0]);
  }
}

// With the sqlite3 shell and without it: the damaged file is kept byte for
// byte under another name (the player's alone), and the store in its place
// opens with the records that could be read.
TEST(DamagedStoreFile, RecoveryKeepsACopyAndPutsWhatCanBeReadInItsPlace) {
  const QByteArray path = qgetenv("PATH");
  const struct Restore {
    QByteArray path;
    ~Restore() { qputenv("PATH", path); }
  } restore{path};
  test::TempFolder noShell;
  for (const bool shell : {true, false}) {
    for (const Damage& d : kDamages) {
      SCOPED_TRACE(std::string(d.title) + (shell ? ", sqlite3 on PATH" : ", no sqlite3"));
      if (!shell) qputenv("PATH", noShell.path().toLocal8Bit());
      test::TempFolder dir;
      const QString store = dir(QStringLiteral("Zunt.db"));
      MakeDamagedStore(store, d);
      const QByteArray damaged = Digest(store);
      const QDateTime now(QDate(2024, 3, 5), QTime(10, 20, 30));
      const StoreRecovery r = RecoverStore(store, now);
      qputenv("PATH", path);
      EXPECT_EQ(r.keptCopy, store + QStringLiteral(".damaged-20240305-102030"));
      EXPECT_EQ(Digest(r.keptCopy), damaged);
      EXPECT_TRUE(OwnerOnly(r.keptCopy));
      const std::unique_ptr<Store> opened = Store::Open(store);
      EXPECT_TRUE(OwnerOnly(store));
      const QStringList count = opened->Column(QStringLiteral("SELECT COUNT(*) FROM Mails"));
      EXPECT_EQ(count, QStringList{QString::number(r.records)});
      EXPECT_GT(r.records, 100);
      EXPECT_LT(r.records, 300);
      // Each record read is whole: its text is its line 200 times.
      EXPECT_EQ(opened->Column(QStringLiteral("SELECT COUNT(*) FROM Mails WHERE MAIL != "
                                              "replace(hex(zeroblob(200)), '00', printf('Письмо %d ', NUM))")),
                QStringList{QStringLiteral("0")});
      // A second damage the same second is kept under another name.
      EXPECT_NE(DamagedCopyName(store, now), r.keptCopy);
    }
  }
}

}  // namespace
}  // namespace zunt
