/*
 * Checks the SQLite-backed Store and the Table cursor that works on top of it, using real files in
 * temporary folders rather than mocks. The store half opens files in three ways (for writing, with
 * an early check, for reading), then looks at the result from outside through a plain SQLite
 * connection or the raw bytes. The table half fills a small set of races, drives one Table through
 * moves, edits and lookups, and compares its rows, its scroll count and its logged view events
 * with what the store holds. Most expected row numbers follow from the sort keys of those few
 * records, so changing a seeded name or key shifts numbers in many tests.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include "app/errors.h"
#include "database/field_values.h"
#include "database/fields.h"
#include "database/schema.h"
#include "database/early_store_check.h"
#include "database/store.h"
#include "database/stored_layout.h"
#include "database/table.h"
#include "support/printers.h"
#include "support/temp_folder.h"
#include "support/view_log.h"

namespace zunt {
namespace {

// GoogleTest builds a new fixture for each test, so no test sees another's file. The folder is
// declared before the store because members are built in order and destroyed in reverse: the path
// must exist before the store opens, and the store must let go of its file before the folder goes.
class StoreTest : public ::testing::Test {
 protected:
  test::TempFolder dir;
  std::unique_ptr<Store> store = Store::Open(dir(QStringLiteral("Zunt.db")));
};

TEST_F(StoreTest, CreatesThePrivateWalFileWithTheNineTables) {
  EXPECT_TRUE(store->CreatedNow());
  const QFileDevice::Permissions p = QFileInfo(store->Path()).permissions();
  EXPECT_TRUE(p & QFileDevice::ReadOwner);
  // The mask joins four permission bits, and one of them being set is enough to make the result
  // non-zero and fail the check.
  EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
  EXPECT_EQ(store->Column(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("wal")});

  for (const TableDef* def : schema::All()) {
    QStringList columns;
    QSqlQuery q = store->Run(QStringLiteral("PRAGMA table_info(\"%1\")").arg(def->name));
    while (q.next()) columns << q.value(1).toString();
    QStringList expected;
    for (const FieldDef& f : def->fields) expected << f.name;
    EXPECT_EQ(columns, expected) << def->name.toStdString();
    const QStringList indexes =
        store->Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='%1'").arg(def->name));
    // The games list and the option catalogue are read whole, by their
    // sort orders' indexes; the others by their game, by its lookups.
    const bool whole = def->FieldIndex(fields::kGame) < 0 || def == &schema::Games();
    // The comparison works both ways. A table read whole must have an index named table_index for
    // each entry of its definition, while a table read by game must have none of these, so an
    // extra index fails the test just as a missing one does.
    for (const QString& index : def->indexes)
      EXPECT_EQ(indexes.contains(def->name + u'_' + index), whole) << def->name.toStdString() << " " << index.toStdString();
    if (!whole) EXPECT_TRUE(indexes.filter(QStringLiteral("_by_GAME")).size() > 0) << def->name.toStdString();
  }
  EXPECT_EQ(schema::All().size(), 9);
}

// A store made by an earlier version loses the indexes no read uses, and
// keeps every record and every lookup.
TEST_F(StoreTest, IndexesNoReadUsesAreDroppedFromAnOlderStore) {
  // This row goes in before the store is closed, so finding it at the end shows that dropping
  // indexes left the records alone.
  store->Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, TOPIC) VALUES ('G', 1, 't')"));
  store->Run(QStringLiteral("CREATE INDEX Mails_TOPIC ON Mails (TOPIC)"));
  store->Run(QStringLiteral("CREATE INDEX Mails_by_GAME ON Mails (GAME)"));
  store->Run(QStringLiteral("CREATE INDEX trusts_TURN1 ON trusts (TURN1)"));
  // The store is closed explicitly first. In the assignment below, the right side runs before the
  // old pointer is replaced, so without this reset the new opening would work while the old
  // connection was still open.
  store.reset();
  store = Store::Open(dir(QStringLiteral("Zunt.db")));
  const QStringList indexes = store->Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
  for (const char* gone : {"Mails_TOPIC", "Mails_by_GAME", "trusts_TURN1"})
    EXPECT_FALSE(indexes.contains(QLatin1String(gone))) << gone;
  // Mails_by_GAME_NUM stays although Mails_by_GAME goes: an index on two columns also serves a
  // search on its first one. The trusts table keeps its plain by-game index, so a name ending in
  // _by_GAME is not in itself a reason to drop it.
  for (const char* kept : {"Mails_by_GAME_NUM", "trusts_by_GAME", "games_GAMEINDEX", "LOpt_CODEOPTION"})
    EXPECT_TRUE(indexes.contains(QLatin1String(kept))) << kept;
  EXPECT_EQ(store->Column(QStringLiteral("SELECT TOPIC FROM Mails WHERE GAME = 'G'")), QStringList{QStringLiteral("t")});
}

TEST_F(StoreTest, ReopeningKeepsTheData) {
  store->Run(QStringLiteral("INSERT INTO LOpt (CODEOPTION, NAMEOPTION) VALUES (?, ?)"), {1, QStringLiteral("Опция")});
  // Opened again after a look at it by the opening itself, after one by an
  // early check on its own thread, and after an early check of another file.
  const QString path = dir(QStringLiteral("Zunt.db"));
  // The null string stands for no early check, and is turned into a null pointer at the opening.
  // The last path differs from the one opened, so what was learnt about it must not be applied to
  // this store.
  for (const QString& looked : {QString(), path, dir(QStringLiteral("Other.db"))}) {
    SCOPED_TRACE(looked.toStdString());
    store.reset();
    // The check lives until the end of the pass, so it outlasts the call that takes its address.
    // The store itself lives on into the next pass, until the reset there.
    EarlyStoreCheck early(looked);
    store = Store::Open(path, Store::Check::Whole, looked.isEmpty() ? nullptr : &early);
    EXPECT_FALSE(store->CreatedNow());
    EXPECT_EQ(store->Column(QStringLiteral("SELECT NAMEOPTION FROM LOpt")), QStringList{QStringLiteral("Опция")});
  }
}

// A store missing when the early check began is made by the opening.
TEST(StoreEarlyCheck, AMissingStoreIsCreatedAsWithout) {
  test::TempFolder dir;
  const QString path = dir(QStringLiteral("Zunt.db"));
  EarlyStoreCheck early(path);
  // No file is there yet, so the check has nothing to vouch for. It is still handed to the opening
  // below, which has to create the store in spite of it.
  EXPECT_FALSE(early.Covers(path));
  const std::unique_ptr<Store> store = Store::Open(path, Store::Check::Whole, &early);
  EXPECT_TRUE(store->CreatedNow());
  EXPECT_EQ(store->Column(QStringLiteral("SELECT COUNT(*) FROM games")), QStringList{QStringLiteral("0")});
}

TEST_F(StoreTest, AFileThatIsNotADatabaseIsAnError) {
  dir.Write(QStringLiteral("bad.db"), QByteArray(4096, 'x'));
  EXPECT_THROW(Store::Open(dir(QStringLiteral("bad.db"))), StoreError);
}

// Runs statements on a file over a plain SQLite connection, as another
// program would; the first column of the last statement's rows. A reading
// connection folds no log into the file at its close.
QStringList Sql(const QString& path, const QStringList& statements, bool readOnly = false) {
  // Qt keeps connections in a registry by name, and adding one under a name in use replaces the
  // older one. The counter gives each call a name of its own.
  static int counter = 0;
  const QString name = QStringLiteral("store-test-%1").arg(++counter);
  QStringList rows;
  {
    // The inner block ends the life of the connection handle and of its queries before
    // removeDatabase runs. Qt requires this order: removing a connection that is still referred to
    // gives a warning and leaves those objects unusable.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_TRUE(db.open()) << path.toStdString();
    for (const QString& sql : statements) {
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
      // Clearing before each statement's rows are read leaves the rows of the last statement as
      // the result. A statement that returns no rows, such as an INSERT at the end, gives an empty
      // list.
      rows.clear();
      while (q.next()) rows << q.value(0).toString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return rows;
}

// One entry such as "table notes" for each table, index or view, sorted by name so that two
// listings can be compared directly. It reads only, so taking a listing does not fold a pending
// log into the file under test.
QStringList Objects(const QString& path) {
  return Sql(path, {QStringLiteral("SELECT type || ' ' || name FROM sqlite_master ORDER BY name")}, true);
}

// The nine tables as every store made before the mark has them.
QStringList UnmarkedTables(const QString& leaveOut = {}) {
  // Only the statements are collected here; the caller runs them with Sql, often after appending
  // one more that spoils the file in a chosen way.
  QStringList statements;
  for (const TableDef* def : schema::All())
    if (def->name != leaveOut) statements << schema::CreateStatements(*def);
  return statements;
}

// The store returned by the opening is closed at once, so the statements that follow run on a file
// no other connection holds. An empty list leaves the store as the program made it.
void MakeStore(const QString& path, const QStringList& then) {
  Store::Open(path).reset();
  Sql(path, then);
}

// A store whose file still holds this layout's mark while its log holds a
// change not yet folded into the file: copied while the writer has it open.
void MakeStoreWithLog(const QString& path, const QString& change) {
  // The store is made under another name because the path under test must receive copies taken at
  // a chosen moment, not a file that was closed in the normal way.
  const QString made = path + QStringLiteral(".made");
  Store::Open(made).reset();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("store-test-log"));
    db.setDatabaseName(made);
    // An ASSERT macro leaves the function with a plain return, which is why this helper returns
    // void. It ends the helper only: the calling test goes on with its next line.
    ASSERT_TRUE(db.open());
    // Automatic checkpoints are turned off before the change is made, so that SQLite does not move
    // it from the log into the main file before the copy.
    for (const QString& sql : {QStringLiteral("PRAGMA wal_autocheckpoint = 0"), change}) {
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // The copy has to come before the close, since the last connection to close folds the log into
    // the file and deletes it. The -shm file is left out because SQLite can rebuild that index
    // from the log.
    for (const char* suffix : {"", "-wal"})
      ASSERT_TRUE(QFile::copy(made + QLatin1String(suffix), path + QLatin1String(suffix)));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("store-test-log"));
}

// Turns an opening into text that can be compared: the message of the StoreError, or a fixed word
// when the opening succeeded. A store that does open is a temporary and closes at once, so it
// cannot hold the file during the next attempt. Exceptions of other types pass through and fail
// the test.
QString OpenMessage(const std::function<std::unique_ptr<Store>()>& open) {
  try {
    open();
  } catch (const StoreError& e) {
    return e.text();
  }
  return QStringLiteral("(opened)");
}

TEST(StoreRefusal, AFileThatIsNotTheProgramsStoreIsRefusedAndLeftAsItWas) {
  // One way of spoiling a file and the refusal it must lead to. The name serves both as the trace
  // label and as the case's own folder. In the application id case, the decimal 1234 set by the
  // statement is 4*256 + 13*16 + 2, hence 0x000004D2 in the message.
  struct Case {
    const char* name;
    std::function<void(const test::TempFolder&, const QString& path)> make;
    QString message;  // %1: the file
    // False for a file SQLite cannot read: listing its objects would fail inside the helper, so
    // only the bytes are compared.
    bool sqlite = true;
  } cases[] = {
      {"foreign-table",
       [](auto&, const QString& p) {
         Sql(p, {QStringLiteral("CREATE TABLE notes (text TEXT)"), QStringLiteral("INSERT INTO notes VALUES ('x')")});
       },
       QStringLiteral("Файл \"%1\" — не база данных Zunt (в нем чужие таблицы: \"notes\")")},
      {"nine-and-a-foreign-one",
       [](auto&, const QString& p) { Sql(p, UnmarkedTables() << QStringLiteral("CREATE VIEW notes AS SELECT 1")); },
       QStringLiteral("Файл \"%1\" — не база данных Zunt (в нем чужие таблицы: \"notes\")")},
      {"not-all-nine",
       [](auto&, const QString& p) { Sql(p, UnmarkedTables(QStringLiteral("Wall"))); },
       QStringLiteral("Файл \"%1\" — не база данных Zunt (в нем нет таблицы \"Wall\")")},
      {"other-application-id",
       [](auto&, const QString& p) { Sql(p, UnmarkedTables() << QStringLiteral("PRAGMA application_id = 1234")); },
       QStringLiteral("Файл \"%1\" — не база данных Zunt (в нем метка другой программы: application_id 0x000004D2)")},
      {"newer-version",
       [](auto&, const QString& p) { MakeStore(p, {QStringLiteral("PRAGMA user_version = 2")}); },
       QStringLiteral("База данных \"%1\" создана более новой версией программы (версия 2), эта версия понимает версию 1")},
      {"renamed-field",
       [](auto&, const QString& p) { MakeStore(p, {QStringLiteral("ALTER TABLE games RENAME COLUMN GAME TO NAME")}); },
       QStringLiteral("В таблице \"games\" базы данных \"%1\" нет поля \"GAME\"")},
      {"renamed-field-unmarked",
       [](auto&, const QString& p) {
         // All nine table names are right here and there is no mark, so the refusal can only come
         // from looking at the fields of the tables.
         Sql(p, UnmarkedTables() << QStringLiteral("ALTER TABLE Races RENAME COLUMN PSW TO PASS"));
       },
       QStringLiteral("В таблице \"Races\" базы данных \"%1\" нет поля \"PSW\"")},
      {"newer-version-in-the-log",
       [](auto&, const QString& p) { MakeStoreWithLog(p, QStringLiteral("PRAGMA user_version = 2")); },
       QStringLiteral("База данных \"%1\" создана более новой версией программы (версия 2), эта версия понимает версию 1")},
      {"renamed-field-in-the-log",
       [](auto&, const QString& p) {
         MakeStoreWithLog(p, QStringLiteral("ALTER TABLE Mails RENAME COLUMN MAIL TO TEXT"));
       },
       QStringLiteral("В таблице \"Mails\" базы данных \"%1\" нет поля \"MAIL\"")},
      {"dropped-table",
       [](auto&, const QString& p) { MakeStore(p, {QStringLiteral("DROP TABLE Wall")}); },
       QStringLiteral("В базе данных \"%1\" нет таблицы \"Wall\"")},
      {"not-sqlite",
       [](const test::TempFolder& dir, const QString&) {
         // The path is relative to the temporary folder and has to repeat the name of this case,
         // because the loop looks for the file in the folder of that name.
         dir.Write(QStringLiteral("not-sqlite/Zunt.db"), QByteArray(4096, 'x'));
       },
       QStringLiteral("Файл \"%1\" — не база данных Zunt (это не файл SQLite)"), false},
  };
  test::TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    // SQLite creates a missing database file but not a missing folder, so the folder comes first.
    dir.MakeFolder(name);
    const QString path = dir(name + QStringLiteral("/Zunt.db"));
    c.make(dir, path);
    // The objects are listed before the bytes are read, so whatever the listing itself does to the
    // files is already part of the snapshot. Further down the order is turned round: the bytes are
    // compared first and the objects listed again last.
    const QStringList objects = c.sqlite ? Objects(path) : QStringList();
    const QByteArray bytes = dir.Read(name + QStringLiteral("/Zunt.db"));
    const QByteArray log = QFileInfo::exists(path + QStringLiteral("-wal")) ? dir.Read(name + QStringLiteral("/Zunt.db-wal")) : QByteArray();
    // An empty snapshot would compare equal to another failed read and prove nothing.
    ASSERT_FALSE(bytes.isEmpty());

    // The same file goes through four openings in a row. Each later one must give the same
    // message, so it also shows that the attempts before it did not adopt, mark or repair the
    // file.
    EXPECT_EQ(OpenMessage([&] { return Store::Open(path); }), c.message.arg(path));
    // As a verb opens it: no look of its own where the header marks the file
    // the program's, and the file left as it was all the same.
    EXPECT_EQ(OpenMessage([&] { return Store::Open(path, Store::Check::None); }), c.message.arg(path));
    // The early check is made inside the lambda so that it lives through the opening that uses it
    // and is gone before the next attempt.
    EXPECT_EQ(OpenMessage([&] {
                EarlyStoreCheck early(path);
                return Store::Open(path, Store::Check::Whole, &early);
              }),
              c.message.arg(path));
    EXPECT_EQ(OpenMessage([&] { return Store::OpenForReading(path); }), c.message.arg(path));
    EXPECT_EQ(dir.Read(name + QStringLiteral("/Zunt.db")), bytes);
    if (!log.isEmpty()) EXPECT_EQ(dir.Read(name + QStringLiteral("/Zunt.db-wal")), log);
    if (c.sqlite) {
      EXPECT_EQ(Objects(path), objects);  // no program table added
    }
  }
}

// The opening takes a table kept with the program's own statement as having
// its fields; any other text of it (a column added, a name in another case)
// has its fields read, and the store still opens.
TEST(StoredLayout, ATableIsTakenAtItsWordOnlyWhenKeptWithTheProgramsStatement) {
  test::TempFolder dir;
  const QString path = dir(QStringLiteral("Zunt.db"));
  // The first statement for a table is its CREATE TABLE, the text compared with the one the store
  // keeps.
  const QString made = schema::CreateStatements(schema::OptionCatalogue()).constFirst();
  // What is done to a fresh store, and whether its LOpt table then still counts as kept with the
  // program's statement. In the last case the table is made again from the same statement with
  // only the name's case changed. The replacement works on a copy, since the original text is
  // needed for the comparison in each pass.
  struct Case {
    const char* name;
    QStringList then;
    bool madeBy;
  } cases[] = {
      {"as-made", {}, true},
      {"column-added", {QStringLiteral("ALTER TABLE LOpt ADD COLUMN EXTRA TEXT")}, false},
      {"other-case", {QStringLiteral("DROP TABLE LOpt"), QString(made).replace(QStringLiteral("\"LOpt\""), QStringLiteral("\"lopt\""))}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The side files go together with the database: a log left from the pass before would
    // otherwise lie next to a new file it does not belong to.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
    MakeStore(path, c.then);
    // This opening must succeed in all three cases. A changed text costs the table its shortcut,
    // not its acceptance.
    const std::unique_ptr<Store> store = Store::OpenForReading(path);
    const StoredLayout layout(*store);
    EXPECT_EQ(layout.MadeBy(made), c.madeBy);
    // Mails is not touched in any case, so a change to one table must not cast doubt on another.
    // The shortened statement below names an existing table and still fails, which shows that the
    // text counts and not just the name.
    EXPECT_TRUE(layout.MadeBy(schema::CreateStatements(schema::Mails()).constFirst()));
    EXPECT_FALSE(layout.MadeBy(QStringLiteral("CREATE TABLE \"Mails\" (\"GAME\" TEXT)")));
  }
}

TEST(StoreRefusal, AForeignFileKeepsItsOwnTablesOnly) {
  test::TempFolder dir;
  const QString path = dir(QStringLiteral("Zunt.db"));
  Sql(path, {QStringLiteral("CREATE TABLE notes (text TEXT)")});
  EXPECT_THROW(Store::Open(path), StoreError);
  EXPECT_EQ(Objects(path), QStringList{QStringLiteral("table notes")});
  EXPECT_EQ(Sql(path, {QStringLiteral("PRAGMA application_id")}), QStringList{QStringLiteral("0")});
  // WAL mode is recorded in the file and outlives the connection that set it. Finding the default
  // "delete" shows that the refusal came before the journal mode was switched.
  EXPECT_EQ(Sql(path, {QStringLiteral("PRAGMA journal_mode")}), QStringList{QStringLiteral("delete")});
}

// Bytes 60 and 68 of the header: user_version and application_id.
QByteArray HeaderMark(const QByteArray& file) { return file.mid(60, 4) + file.mid(68, 4); }

TEST_F(StoreTest, AFreshStoreIsMarked) {
  EXPECT_EQ(store->Column(QStringLiteral("PRAGMA application_id")), QStringList{QString::number(kStoreApplicationId)});
  EXPECT_EQ(store->Column(QStringLiteral("PRAGMA user_version")), QStringList{QString::number(schema::kSchemaVersion)});
  // Until the last connection closes, the mark may still be in the log only. The close brings it
  // into the main file, whose bytes are read next.
  store.reset();
  // The length is given because the text begins with zero bytes, and without it the array would
  // end at the first one. SQLite stores both numbers with the high byte first, so version 1 reads
  // as 0, 0, 0, 1, followed by the four letters of the application id.
  EXPECT_EQ(HeaderMark(dir.Read(QStringLiteral("Zunt.db"))), QByteArray("\0\0\0\1ZUNT", 8));
  store = Store::OpenForReading(dir(QStringLiteral("Zunt.db")));
  // The reading store is still open while this opening runs, since the assignment releases it only
  // afterwards. The two must get along on one file.
  store = Store::Open(dir(QStringLiteral("Zunt.db")));
  EXPECT_FALSE(store->CreatedNow());
}

TEST(StoreAdoption, AnOldUnmarkedStoreIsAdoptedWithItsData) {
  test::TempFolder dir;
  const QString path = dir(QStringLiteral("Zunt.db"));
  Sql(path, UnmarkedTables() << QStringLiteral("INSERT INTO LOpt (CODEOPTION, NAMEOPTION) VALUES (1, 'Опция')"));
  const QByteArray before = dir.Read(QStringLiteral("Zunt.db"));
  {
    // Reading accepts it as it is.
    const std::unique_ptr<Store> reader = Store::OpenForReading(path);
    EXPECT_EQ(reader->Column(QStringLiteral("SELECT NAMEOPTION FROM LOpt")), QStringList{QStringLiteral("Опция")});
  }
  // Reading must not mark an old file or change its journal mode; either would show up in the
  // header bytes.
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db")), before);

  // The opening for writing is what adds the mark. The tables were already there, so the store
  // does not count as newly created.
  std::unique_ptr<Store> store = Store::Open(path);
  EXPECT_FALSE(store->CreatedNow());
  EXPECT_EQ(store->Column(QStringLiteral("PRAGMA application_id")), QStringList{QString::number(kStoreApplicationId)});
  EXPECT_EQ(store->Column(QStringLiteral("PRAGMA user_version")), QStringList{QStringLiteral("1")});
  EXPECT_EQ(store->Column(QStringLiteral("SELECT NAMEOPTION FROM LOpt")), QStringList{QStringLiteral("Опция")});
  store.reset();
  EXPECT_EQ(HeaderMark(dir.Read(QStringLiteral("Zunt.db"))), QByteArray("\0\0\0\1ZUNT", 8));
}

TEST(StoreAdoption, AnEmptyFileBecomesAStoreButIsNoneToRead) {
  test::TempFolder dir;
  const QString path = dir(QStringLiteral("Zunt.db"));
  dir.Write(QStringLiteral("Zunt.db"), QByteArray());
  // SQLite takes a file of zero bytes for a valid, empty database, so the refusal here is about
  // missing tables and not about the format. Reading is tried first because the opening for
  // writing, further down, fills the file.
  EXPECT_EQ(OpenMessage([&] { return Store::OpenForReading(path); }),
            QStringLiteral("Файл \"%1\" — не база данных Zunt (в нем нет таблиц программы)").arg(path));
  std::unique_ptr<Store> store = Store::Open(path);
  EXPECT_EQ(store->Column(QStringLiteral("PRAGMA application_id")), QStringList{QString::number(kStoreApplicationId)});
  EXPECT_EQ(store->Column(QStringLiteral("SELECT COUNT(*) FROM games")), QStringList{QStringLiteral("0")});
}

// Five races of game G and one of another game, seen through a single Table. The Table belongs to
// the derived fixture, so it is destroyed before the store of the base fixture that it works on.
class TableTest : public StoreTest {
 protected:
  Table races{schema::Races()};
  int scrolls = 0;

  void SetUp() override {
    const char* names[] = {"vega", "Altair", "Ящер", "Lyra", "ab"};
    for (const char* n : names) {
      const QString name = QString::fromUtf8(n);
      store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('G', ?, ?)"), {name, name.toUpper()});
    }
    store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('Other', 'Zed', 'ZED')"));
    // The hook is set before the opening, so the move to the first record on opening is counted
    // too and each test starts with one scroll.
    races.afterScroll = [this](Table&) { ++scrolls; };
    races.Open(store.get());
  }

  // Lists the view from top to bottom by row number, leaving the cursor where it is, so tests can
  // call it before they check the position.
  QStringList Names() {
    QStringList names;
    for (int i = 0; i < races.Count(); ++i) names << races.ValueAt(i, fields::kRace).toString();
    return names;
  }
};

TEST_F(TableTest, OrdersByTheActiveIndexAndFilters) {
  EXPECT_EQ(scrolls, 1);  // opening a table with records
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("ab"), QStringLiteral("Altair"), QStringLiteral("Lyra"),
                                  QStringLiteral("vega"), QStringLiteral("Zed"), QStringLiteral("Ящер")}));
  races.SetFilter({{QStringLiteral("GAME"), QStringLiteral("G")}});
  EXPECT_EQ(scrolls, 2);
  EXPECT_EQ(races.Position(), 0);
  EXPECT_EQ(races.Count(), 5);
  // Row 2 in the order of upper-cased keys (AB, ALTAIR, LYRA) is Lyra. By the plain name, capitals
  // sort before small letters, so Lyra moves up to row 1, and the cursor has to follow the record
  // rather than the row number.
  races.MoveTo(2);
  races.SetIndex(QStringLiteral("RACE"));  // keeps the record
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Lyra"));
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("Altair"), QStringLiteral("Lyra"), QStringLiteral("ab"),
                                  QStringLiteral("vega"), QStringLiteral("Ящер")}));
  races.SetFilter({{QStringLiteral("GAME"), QStringLiteral("nobody")}});
  EXPECT_TRUE(races.IsEmpty());
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QString());
}

TEST_F(TableTest, FindKeyMovesOnlyWhenFoundAndFindNearestRunsNoRule) {
  races.SetIndex(QStringLiteral("RACE"));
  const int before = scrolls;
  EXPECT_FALSE(races.FindKey(QStringLiteral("VEGA")));  // exact, with case
  EXPECT_EQ(scrolls, before);
  EXPECT_TRUE(races.FindKey(QStringLiteral("vega")));
  EXPECT_EQ(scrolls, before + 1);
  races.SetIndex(QStringLiteral("RACEINDEX"));
  // The nearest record is the first whose key is not below the one sought: AB < AL < ALTAIR gives
  // Altair, and LYRA < M < VEGA gives vega. A key beyond the last one, as ЯЯЯ is beyond ЯЩЕР,
  // leaves the cursor on the last row.
  races.FindNearest(QStringLiteral("AL"));
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Altair"));
  races.FindNearest(QStringLiteral("M"));
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("vega"));
  races.FindNearest(QStringLiteral("ЯЯЯ"));
  EXPECT_EQ(races.Position(), races.Count() - 1);
  // One more than before, from the successful FindKey alone: neither the change of index nor the
  // three nearest searches added to it.
  EXPECT_EQ(scrolls, before + 1);
}

TEST_F(TableTest, FindKeyOnFindsWhatTheOtherIndexWouldWithoutReadingTheViewAgain) {
  // A second "Lyra", stored later but listed first by RACEINDEX.
  store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('G', 'Lyra', 'A')"));
  races.SetFilter({{QStringLiteral("GAME"), QStringLiteral("G")}});
  races.SetIndex(QStringLiteral("RACEINDEX"));
  int resets = 0;
  QObject::connect(&races, &Table::Reset, [&] { ++resets; });
  // The list has both hits and misses: VEGA differs in case, and Zed exists but belongs to a game
  // the filter leaves out. The expected result is not written down but worked out each time by
  // switching index and calling FindKey.
  for (const char* key : {"Lyra", "vega", "VEGA", "Ящер", "Zed", ""}) {
    const QString k = QString::fromUtf8(key);
    // The record the lookup on the other index finds, and where it stands.
    races.Last();
    races.SetIndex(QStringLiteral("RACE"));
    const bool wanted = races.FindKey(k);
    races.SetIndex(QStringLiteral("RACEINDEX"));
    const int wantedRow = races.Position();
    // Starting from the last row makes a miss visible, as the cursor must still be there. For Ящер
    // the found row is itself the last, so there the scroll count is what tells a hit from a miss.
    races.Last();
    const int before = scrolls;
    resets = 0;
    EXPECT_EQ(races.FindKeyOn(QStringLiteral("RACE"), k), wanted) << key;
    EXPECT_EQ(races.Position(), wanted ? wantedRow : races.Count() - 1) << key;
    EXPECT_EQ(scrolls - before, wanted ? 1 : 0) << key;  // the rule runs as on a lookup
    EXPECT_EQ(resets, 0) << key;
    EXPECT_EQ(races.Index(), QStringLiteral("RACEINDEX"));
  }
  // A store written meanwhile: the view is read again, and the lookup is the same.
  store->Run(QStringLiteral("UPDATE Races SET PSW = 'x' WHERE RACE = 'ab'"));
  races.Last();
  resets = 0;
  EXPECT_TRUE(races.FindKeyOn(QStringLiteral("RACE"), QStringLiteral("Lyra")));
  EXPECT_GT(resets, 0);
  // Two records are named Lyra. The key LYRA shows that the one stored first was found, not the
  // one with key A that stands at the top of the view.
  EXPECT_EQ(races.Text(QStringLiteral("RACEINDEX")), QStringLiteral("LYRA"));
  EXPECT_EQ(races.Index(), QStringLiteral("RACEINDEX"));
}

TEST_F(TableTest, EditsStayInTheBufferUntilPosted) {
  races.First();
  races.SetValue(QStringLiteral("PSW"), QStringLiteral("pw  "));
  EXPECT_TRUE(races.IsEditing());
  EXPECT_EQ(races.Text(QStringLiteral("PSW")), QStringLiteral("pw"));  // stored without trailing blanks
  EXPECT_EQ(store->Column(QStringLiteral("SELECT PSW FROM Races WHERE RACE='ab'")), QStringList{QString()});
  races.Next();  // moving stores the edit
  EXPECT_FALSE(races.IsEditing());
  EXPECT_EQ(store->Column(QStringLiteral("SELECT PSW FROM Races WHERE RACE='ab'")), QStringList{QStringLiteral("pw")});
  // The cursor has moved on to Altair, which has no password, so after the cancel the field reads
  // empty again.
  races.SetValue(QStringLiteral("PSW"), QStringLiteral("x"));
  races.Cancel();
  EXPECT_EQ(races.Text(QStringLiteral("PSW")), QString());
}

TEST_F(TableTest, ARefusedStoreKeepsTheEditAndBlocksTheMove) {
  races.beforePost = [](Table& t) {
    if (t.Text(QStringLiteral("PSW")) == QStringLiteral("bad")) throw MyInvalid(QStringLiteral("refused"));
  };
  races.First();
  races.SetValue(QStringLiteral("PSW"), QStringLiteral("bad"));
  // A move stores the open edit first, so the exception from the rule gets out before the cursor
  // has moved.
  EXPECT_THROW(races.Next(), MyInvalid);
  EXPECT_EQ(races.Position(), 0);
  EXPECT_TRUE(races.IsEditing());
}

TEST_F(TableTest, AppendRunsTheRulesButNoScrollAndDeleteGoesToTheNeighbour) {
  int inserts = 0;
  races.onNewRecord = [&](Table& t) {
    ++inserts;
    t.SetValue(QStringLiteral("PSW"), QStringLiteral("default"));
  };
  const int before = scrolls;
  // Values are given by position in the order of the table's fields. The fields beyond the list
  // are not overwritten, so the password set by the rule survives, and a number nobody set stays
  // null and reads as 0.
  races.Append({QStringLiteral("G"), QStringLiteral("Новая"), QStringLiteral("Новая_RIP")});
  EXPECT_EQ(races.Text(QStringLiteral("PSW")), QStringLiteral("default"));
  EXPECT_EQ(inserts, 1);
  EXPECT_EQ(scrolls, before);
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Новая"));
  EXPECT_EQ(races.Text(QStringLiteral("GAME")), QStringLiteral("G"));
  EXPECT_EQ(races.Integer(QStringLiteral("YESLETTER")), 0);
  EXPECT_TRUE(races.IsNull(QStringLiteral("YESLETTER")));

  races.SetIndex(QStringLiteral("RACE"));
  ASSERT_TRUE(races.FindKey(QStringLiteral("Lyra")));
  races.Delete();
  // In RACE order and with no filter, Zed follows Lyra, so the cursor goes to the next record.
  // After the last record is deleted there is no next one, and it goes to the new last row.
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Zed"));
  races.Last();
  races.Delete();
  EXPECT_EQ(races.Position(), races.Count() - 1);
}

TEST_F(TableTest, ValuesOfEveryTypeRoundTrip) {
  Table games{schema::Games()};
  games.Open(store.get());
  games.Insert();
  // Both kinds of quotes are in the key, so the insert and the filter at the end fail if either
  // pastes the value into its SQL unescaped.
  games.SetValue(QStringLiteral("GAME"), QStringLiteral("O'Neil \"X\""));
  games.SetValue(QStringLiteral("NUMTURN"), 12);
  games.SetValue(QStringLiteral("DATETURN"), QDate(2002, 4, 6));
  games.SetValue(QStringLiteral("CHARINTO"), QStringLiteral("3"));
  // The empty middle line must come back as a line of its own and not be lost when the lines are
  // joined and split.
  games.SetLines(QStringLiteral("INFO"), {QStringLiteral("первая"), QString(), QStringLiteral("третья")});
  games.Post();
  games.First();
  EXPECT_EQ(games.Number(QStringLiteral("NUMTURN")), 12.0);
  EXPECT_EQ(games.Date(QStringLiteral("DATETURN")), QDate(2002, 4, 6));
  EXPECT_TRUE(games.IsNull(QStringLiteral("DATESTART")));
  EXPECT_EQ(games.Integer(QStringLiteral("CHARINTO")), 3);
  EXPECT_EQ(games.Lines(QStringLiteral("INFO")), (QStringList{QStringLiteral("первая"), QString(), QStringLiteral("третья")}));
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATETURN FROM games")), QStringList{QStringLiteral("2002-04-06")});
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATESTART IS NULL FROM games")), QStringList{QStringLiteral("1")});
  games.SetFilter({{QStringLiteral("GAME"), QStringLiteral("O'Neil \"X\"")}});
  EXPECT_EQ(games.Count(), 1);
}

using test::ViewLog;

TEST_F(TableTest, StoringARecordChangesItsRowInPlaceInIndexOrder) {
  races.SetFilter({{fields::kGame, QStringLiteral("G")}});
  ViewLog log(races);
  // Names: ab Altair Lyra vega Ящер
  races.MoveTo(3);
  races.SetValue(fields::kPassword, QStringLiteral("pw"));
  races.Post();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("changed 3")});  // no reset: an open cell editor survives
  log.events.clear();

  // A new index key moves the row where reading the view anew would put it.
  races.MoveTo(0);
  // The key AB becomes LZ, which falls between LYRA and VEGA. With ab taken out, Altair and Lyra
  // are rows 0 and 1, so it lands in row 2; the target of the move is counted after the removal.
  races.SetValue(fields::kRaceIndex, QStringLiteral("LZ"));
  races.Post();
  EXPECT_EQ(log.events, (QStringList{QStringLiteral("moved 0 2"), QStringLiteral("changed 2")}));  // after LYRA
  EXPECT_EQ(races.Position(), 2);
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("ab"));
  // A second table on the same store reads the view from scratch, which gives the order that the
  // row moved in place has to match.
  Table fresh{schema::Races()};
  fresh.Open(store.get());
  fresh.SetFilter({{fields::kGame, QStringLiteral("G")}});
  QStringList reread;
  for (int i = 0; i < fresh.Count(); ++i) reread << fresh.ValueAt(i, fields::kRace).toString();
  EXPECT_EQ(Names(), reread);

  // A record the filter no longer takes leaves the view.
  log.events.clear();
  races.SetValue(fields::kGame, QStringLiteral("Other"));
  races.Post();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("removed 2")});
  EXPECT_EQ(races.Count(), 4);
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("vega"));  // the neighbour
}

TEST_F(TableTest, ANewRecordIsARowToTypeIntoAndNothingTypedStoresNothing) {
  races.SetFilter({{fields::kGame, QStringLiteral("G")}});
  // The rule gives the new record the game of the filter; without it, the stored record would fall
  // outside the view.
  races.onNewRecord = [](Table& t) { t.SetValue(fields::kGame, QStringLiteral("G")); };
  ViewLog log(races);
  races.MoveTo(2);
  races.Insert();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("inserted 2")});
  EXPECT_EQ(races.Count(), 6);
  EXPECT_EQ(races.Position(), 2);
  EXPECT_EQ(races.ValueAt(2, fields::kGame).toString(), QStringLiteral("G"));  // the defaults show in the row
  // Values set by the rule do not count as typing. This is what later tells an untouched new
  // record, which is dropped, from one worth storing.
  EXPECT_FALSE(races.IsModified());

  // Leaving it untouched (the next command, a click elsewhere) drops it.
  races.CheckBrowseMode();
  EXPECT_FALSE(races.IsEditing());
  EXPECT_EQ(races.Count(), 5);
  // Five records of G and Zed of the other game; the dropped one never reached the store.
  EXPECT_EQ(store->Column(QStringLiteral("SELECT COUNT(*) FROM Races")), QStringList{QStringLiteral("6")});

  // A click on another row lands on the row clicked, counted before the new
  // record left.
  races.MoveTo(0);
  races.Insert();
  // The rows at this moment are the new one, ab, Altair and Lyra, so row 3 is Lyra. Once the new
  // record is dropped Lyra is row 2, and a move that used the number 3 afterwards would land on
  // vega.
  races.MoveTo(3);  // "Lyra" while the new record stands in row 0
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("Lyra"));

  // Something typed is stored, and the row goes to its place.
  races.Insert();
  races.SetText(fields::kRace, QStringLiteral("Nova"));
  races.SetValue(fields::kRaceIndex, QStringLiteral("NOVA"));
  // Moving away stores the record. NOVA sorts after LYRA and before VEGA, so it ends up in row 3,
  // though it was typed in row 2.
  races.First();
  EXPECT_EQ(races.Count(), 6);
  EXPECT_EQ(races.FindRow(fields::kRace, QStringLiteral("Nova")), 3);
  EXPECT_EQ(store->Column(QStringLiteral("SELECT COUNT(*) FROM Races WHERE RACE = 'Nova'")), QStringList{QStringLiteral("1")});
}

// Work handed over from the command line moves the view elsewhere and
// changes the store; back in its place the view says only what changed, row
// by row, and the record being typed into keeps what was typed.
TEST_F(TableTest, BackInItsPlaceTheViewTakesWhatTheWorkStoredRowByRow) {
  races.SetFilter({{fields::kGame, QStringLiteral("G")}});
  // Names: ab Altair Lyra vega Ящер
  races.MoveTo(2);
  races.SetValue(fields::kInfo, QStringLiteral("typed"));
  const int scrollsBefore = scrolls;
  ViewLog log(races);
  // Sets aside the filter, the index, the cursor's record and the unfinished typing, until
  // ReturnToPlace brings them back. The view's signals stay silent in between, as the log shows.
  races.KeepPlace();
  EXPECT_FALSE(races.IsEditing());  // the work sees the stored record
  races.SetFilter({{fields::kGame, QStringLiteral("Other")}});
  races.Append({QStringLiteral("Other"), QStringLiteral("Yon"), QString(), QStringLiteral("YON")});
  races.SetFilter({{fields::kGame, QStringLiteral("G")}});
  races.MoveTo(2);
  races.SetValue(fields::kPassword, QStringLiteral("new"));  // Lyra stored by the work
  races.Post();
  races.Append({QStringLiteral("G"), QStringLiteral("Beta"), QString(), QStringLiteral("BETA")});
  // This goes past the Table straight to the store, so the return has to find the deletion by
  // comparing records and cannot rely on what the Table did itself.
  store->Run(QStringLiteral("DELETE FROM Races WHERE RACE = 'vega'"));
  races.SetValue(fields::kPassword, QStringLiteral("left in editing"));  // a work that failed half-way
  EXPECT_EQ(log.events, QStringList());  // nothing shown while the work runs
  const int scrollsOfWork = scrolls;

  const Table::Returned back = races.ReturnToPlace();
  EXPECT_TRUE(back.changed);
  EXPECT_FALSE(back.otherRecord);
  // Each row number counts in the view as the earlier events left it. Vega leaves row 3, Beta
  // enters row 2 between Altair and Lyra, and this pushes Lyra from row 2 to row 3, where its new
  // password is reported.
  EXPECT_EQ(log.events, (QStringList{QStringLiteral("removed 3"), QStringLiteral("inserted 2"), QStringLiteral("changed 3")}));
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("ab"), QStringLiteral("Altair"), QStringLiteral("Beta"),
                                  QStringLiteral("Lyra"), QStringLiteral("Ящер")}));
  EXPECT_EQ(races.CurrentFilter(), (Table::Filter{{fields::kGame, QStringLiteral("G")}}));
  EXPECT_EQ(races.Index(), fields::kRaceIndex);
  EXPECT_EQ(races.Position(), 3);
  EXPECT_EQ(scrolls, scrollsOfWork);  // no rule runs for the return
  EXPECT_GT(scrollsOfWork, scrollsBefore);
  ASSERT_TRUE(races.IsEditing());
  EXPECT_EQ(races.Text(fields::kInfo), QStringLiteral("typed"));
  // Only the field that was typed into is laid over the stored record. Putting back the whole old
  // buffer would wipe out the password the work had stored.
  EXPECT_EQ(races.Text(fields::kPassword), QStringLiteral("new"));  // the work's, not typed over
  races.Post();
  EXPECT_EQ(store->Column(QStringLiteral("SELECT INFO || '/' || PSW FROM Races WHERE RACE = 'Lyra'")),
            QStringList{QStringLiteral("typed/new")});

  // Nothing changed: nothing said.
  log.events.clear();
  races.KeepPlace();
  races.SetFilter({{fields::kGame, QStringLiteral("Other")}});
  EXPECT_FALSE(races.ReturnToPlace().changed);
  EXPECT_EQ(log.events, QStringList());
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("Lyra"));
}

// The record the cursor stood on is gone, or the empty view has records now:
// the cursor is on another record, and the caller runs its rule.
TEST_F(TableTest, BackInItsPlaceACursorWhoseRecordWentStandsOnItsNeighbour) {
  // The texts are plain pointers so that null can mean that nothing is deleted or nothing is added
  // in that case.
  struct Case {
    const char* name;
    const char* game;  // the view's filter
    const char* deleted;
    const char* added;
    int position;
    const char* current;
  };
  // The cases share one store and build on each other. With Lyra already gone, Ящер is in row 3 of
  // ab, Altair, vega, Ящер, so its deletion leaves vega as the last record, in row 2. Changing the
  // order of the cases would change the expected rows.
  const Case cases[] = {
      {"the current record deleted", "G", "Lyra", nullptr, 2, "vega"},
      {"the last record deleted", "G", "Ящер", nullptr, 2, "vega"},
      {"an empty view gets a record", "Empty", nullptr, "Nova", 0, "Nova"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    races.SetFilter({{fields::kGame, QString::fromUtf8(c.game)}});
    races.Last();
    // The active index is RACEINDEX, whose keys were stored in upper case, so the name is turned
    // to upper case for the lookup.
    if (c.deleted) ASSERT_TRUE(races.FindKey(QString::fromUtf8(c.deleted).toUpper()));
    races.SetValue(fields::kInfo, QStringLiteral("typed"));
    races.KeepPlace();
    if (c.deleted) store->Run(QStringLiteral("DELETE FROM Races WHERE RACE = ?"), {QString::fromUtf8(c.deleted)});
    if (c.added)
      store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES (?, ?, ?)"),
                 {QString::fromUtf8(c.game), QString::fromUtf8(c.added), QString::fromUtf8(c.added).toUpper()});
    const Table::Returned back = races.ReturnToPlace();
    EXPECT_TRUE(back.changed);
    // This flag tells the caller that the cursor has changed records. The return runs no rule
    // itself, so the caller needs it to know that one is due.
    EXPECT_TRUE(back.otherRecord);
    EXPECT_EQ(races.Position(), c.position);
    EXPECT_EQ(races.Text(fields::kRace), QString::fromUtf8(c.current));
    EXPECT_FALSE(races.IsEditing());  // typed into a record that is gone
  }
}

// A new record being typed into stays in its row, unstored, while the rows
// the work stored come in around it.
TEST_F(TableTest, BackInItsPlaceANewRecordIsStillBeingTyped) {
  races.SetFilter({{fields::kGame, QStringLiteral("G")}});
  races.onNewRecord = [](Table& t) { t.SetValue(fields::kGame, QStringLiteral("G")); };
  races.MoveTo(1);
  races.Insert();
  races.SetText(fields::kRace, QStringLiteral("Half"));
  races.KeepPlace();
  EXPECT_EQ(races.Count(), 5);  // the work does not see it
  store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('G', 'A0', 'A0')"));
  // The log starts only after the place was kept, so it covers the return alone. The new record
  // coming back to its row is not reported as an event of its own.
  ViewLog log(races);
  races.ReturnToPlace();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("inserted 0")});
  EXPECT_EQ(races.Count(), 7);
  // A0 sorts before AB and takes row 0, which moves the record being typed from row 1 to row 2.
  // The count of 7 is the five old records, the one stored meanwhile and the unstored one.
  EXPECT_EQ(races.Position(), 2);
  EXPECT_EQ(races.GetState(), Table::State::Insert);
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("Half"));
  EXPECT_EQ(store->Column(QStringLiteral("SELECT COUNT(*) FROM Races WHERE RACE = 'Half'")), QStringList{QStringLiteral("0")});
}

TEST_F(StoreTest, TypedTextIsReadWhenTheRecordIsStored) {
  Table games{schema::Games()};
  games.Open(store.get());
  games.Insert();
  games.SetValue(fields::kGame, QStringLiteral("Alpha"));
  // Typing a date character by character stores nothing half typed.
  for (const char* typed : {"0", "06.", "06.04.20", "06.04.2002"})
    games.SetPendingText(fields::kDateStart, QString::fromLatin1(typed));
  // The typed text is held as it stands beside the record. A piece such as "06." is no date, yet
  // nothing was thrown, because the text is read only when the record is stored.
  EXPECT_EQ(games.PendingText(fields::kDateStart), QStringLiteral("06.04.2002"));
  games.Post();
  EXPECT_EQ(games.Date(fields::kDateStart), QDate(2002, 4, 6));
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATESTART FROM games")), QStringList{QStringLiteral("2002-04-06")});

  // Changing a stored date keeps a date; a text that is none refuses the
  // store with a message naming it and the field, and the edit stays.
  games.SetPendingText(fields::kDateStart, QStringLiteral("07/04/02"));
  games.Post();
  EXPECT_EQ(games.Date(fields::kDateStart), QDate(2002, 4, 7));
  games.SetPendingText(fields::kDateStart, QStringLiteral("32.13.2002"));
  try {
    games.Post();
    // Reached only if the store went through; without it, a missing exception would let the test
    // pass.
    ADD_FAILURE() << "a date that is none was stored";
  } catch (const MyInvalid& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Неверная дата : \"32.13.2002\" (поле \"ДатаСтарта\"). Дата пишется так : 06.04.2002"));
  }
  EXPECT_TRUE(games.IsEditing());
  // With the unreadable text dropped the record can be stored again, and the date accepted before
  // is still there.
  games.DropPendingText(fields::kDateStart);
  games.Post();
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATESTART FROM games")), QStringList{QStringLiteral("2002-04-07")});
}

TEST(FieldValues, TypedTextsBecomeValuesOfTheirType) {
  const TableDef& games = schema::Games();
  // The value is looked at only for texts that must be accepted. Dates and numbers may have blanks
  // around them, while plain text keeps its own. 29.02.2001 has the right form but 2001 is no leap
  // year, and 40000 is a proper number that CHARINTO still refuses, so the range is checked as
  // well as the form.
  struct Case {
    const char* field;
    const char* typed;
    QVariant value;  // null with bad = false: an empty value
    bool bad = false;
  } cases[] = {
      {"DATESTART", "06.04.2002", QDate(2002, 4, 6)},
      {"DATESTART", " 06/04/02 ", QDate(2002, 4, 6)},
      {"DATESTART", "", QVariant()},
      {"DATESTART", "6.4.2002", {}, true},
      {"DATESTART", "29.02.2001", {}, true},
      {"NUMTURN", " 12 ", qint64(12)},
      {"NUMTURN", "1.5", {}, true},
      {"NUMTURN", "abc", {}, true},
      {"CHARINTO", "-5", -5},
      {"CHARINTO", "40000", {}, true},
      {"PRIM", " as typed ", QStringLiteral(" as typed ")},
  };
  for (const Case& c : cases) {
    const FieldDef& field = games.Field(QString::fromLatin1(c.field));
    if (c.bad) {
      // A refusal comes as MyInvalid, the same type that Post lets through to its caller.
      EXPECT_THROW(FieldValueOfText(field, QString::fromLatin1(c.typed)), MyInvalid) << c.field << " " << c.typed;
      continue;
    }
    const QVariant v = FieldValueOfText(field, QString::fromLatin1(c.typed));
    EXPECT_EQ(v, c.value) << c.field << " " << c.typed;
  }
  // The way back from value to text: a null date gives an empty text, and a whole number kept as a
  // double shows no decimal part.
  EXPECT_EQ(FieldText(FieldType::Date, QDate(2002, 4, 6)), QStringLiteral("06.04.2002"));
  EXPECT_EQ(FieldText(FieldType::Date, QVariant()), QString());
  EXPECT_EQ(FieldText(FieldType::Number, 12.0), QStringLiteral("12"));
  EXPECT_EQ(FieldText(FieldType::Flag, true), QStringLiteral("1"));
  const FieldDef& yes = schema::GameOptions().Field(fields::kYes);
  EXPECT_EQ(FieldValueOfText(yes, QStringLiteral("1")), QVariant(true));
  // A flag is not read as any non-zero number: 1 is accepted and 2 is refused.
  EXPECT_THROW(FieldValueOfText(yes, QStringLiteral("2")), MyInvalid);
}

}  // namespace
}  // namespace zunt
