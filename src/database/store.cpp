#include "database/store.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringEncoder>
#include <errno.h>
#include <sqlite3.h>

#include "app/atomic_file.h"
#include "database/early_store_check.h"
#include "database/schema.h"
#include "database/search_index.h"
#include "database/store_header.h"
#include "database/stored_layout.h"

namespace zunt {
namespace {

QString NextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("zunt-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The system's reason for the last failure on the connection (errno), which
// SQLite keeps and Qt does not pass on; 0 when there is none.
int SystemReason(const QSqlDatabase& db) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return 0;
  sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
  return connection ? sqlite3_system_errno(connection) : 0;
}

QString StoreText(const QSqlError& error, const QString& path, const QSqlDatabase& db = {}) {
  // A disk that ran out is said as it is for every file ("Нет места на
  // диске"), not as SQLite's "database or disk is full" or "disk I/O error".
  const int code = error.nativeErrorCode().toInt() & 0xff;
  if (db.isValid() && (code == SQLITE_FULL || code == SQLITE_IOERR)) {
    int reason = SystemReason(db);
    if (code == SQLITE_FULL && reason != EDQUOT && reason != EFBIG) reason = ENOSPC;
    if (reason != 0) return WriteErrorText(path, SystemErrorText(reason));
  }
  return QStringLiteral("Ошибка базы данных \"%1\" : %2").arg(path, error.text());
}

// SQLite's primary code of a failed statement (extended codes carry it in
// their low byte), 0 when there is none.
int PrimaryCode(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  return ok ? (code & 0xFF) : 0;
}

// Throws the error of a failed statement: a damaged file is told as such.
[[noreturn]] void Fail(const QSqlError& error, const QString& path, const QSqlDatabase& db) {
  if (PrimaryCode(error) == SQLITE_CORRUPT) throw DamagedStore(path, {error.databaseText()});
  throw StoreError(StoreText(error, path, db));
}

StoreError NotOurs(const QString& path, const QString& why) {
  return StoreError(QStringLiteral("Файл \"%1\" — не база данных Zunt (%2)").arg(path, why));
}

QString Quoted(const QStringList& names) {
  QStringList quoted;
  for (const QString& name : names) quoted << u'"' + name + u'"';
  return quoted.join(QStringLiteral(", "));
}

// A header field of the file. SQLite reads the file only at the first
// statement, so a file that is not SQLite at all shows up here. (A plain
// PRAGMA: its table-valued form parses a table declaration for each.)
qint64 HeaderValue(const Store& store, const char* pragma) {
  QSqlQuery query(store.Database());
  if (!query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)))) {
    const QSqlError error = query.lastError();
    if (PrimaryCode(error) == SQLITE_NOTADB) throw NotOurs(store.Path(), QStringLiteral("это не файл SQLite"));
    Fail(error, store.Path(), store.Database());
  }
  return query.next() ? query.value(0).toLongLong() : 0;
}

// A quoted name that matches no column reads as a text literal, so a renamed
// field would silently read its own name in every row. A table the catalogue
// keeps with the very statement this program makes it with has every field;
// only the others (older stores, tables changed since) have their columns
// read, all in one statement: a store is opened at every verb.
void CheckFields(const Store& store, const StoredLayout& layout) {
  QStringList unsure;
  for (const TableDef* def : schema::All()) {
    if (!layout.Has(def->name))
      throw StoreError(QStringLiteral("В базе данных \"%1\" нет таблицы \"%2\"").arg(store.Path(), def->name));
    if (!layout.MadeBy(schema::CreateStatements(*def).constFirst())) unsure << def->name;
  }
  if (unsure.isEmpty()) return;
  QHash<QString, QStringList> columns;  // by the table's name, case-folded
  QSqlQuery query = store.Run(QStringLiteral(
      "SELECT m.name, p.name FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p WHERE m.type IN ('table', 'view')"));
  while (query.next()) columns[query.value(0).toString().toCaseFolded()] << query.value(1).toString();
  for (const TableDef* def : schema::All()) {
    if (!unsure.contains(def->name)) continue;
    const QStringList found = columns.value(def->name.toCaseFolded());
    if (found.isEmpty())
      throw StoreError(QStringLiteral("В базе данных \"%1\" нет таблицы \"%2\"").arg(store.Path(), def->name));
    for (const FieldDef& field : def->fields)
      if (!found.contains(field.name, Qt::CaseInsensitive))
        throw StoreError(QStringLiteral("В таблице \"%1\" базы данных \"%2\" нет поля \"%3\"")
                             .arg(def->name, store.Path(), field.name));
  }
}

enum class Found {
  Empty,    // no tables yet: a new store
  Unmarked, // the nine tables without the mark, as every store made before it
  Marked,   // the program's mark and a layout this program knows
};

// Refuses a file that is not the program's store or is of a newer layout.
// The catalogue it reads serves the opening after it.
Found Inspect(const Store& store, std::optional<StoredLayout>& read) {
  const qint64 id = HeaderValue(store, "application_id");
  const qint64 version = HeaderValue(store, "user_version");
  const StoredLayout& layout = read.emplace(store);
  if (id == kStoreApplicationId) {
    if (version > schema::kSchemaVersion)
      throw StoreError(QStringLiteral("База данных \"%1\" создана более новой версией программы (версия %2), "
                                      "эта версия понимает версию %3")
                           .arg(store.Path())
                           .arg(version)
                           .arg(schema::kSchemaVersion));
    CheckFields(store, layout);
    return version == schema::kSchemaVersion ? Found::Marked : Found::Unmarked;
  }
  if (id != 0)
    throw NotOurs(store.Path(), QStringLiteral("в нем метка другой программы: application_id 0x%1")
                                    .arg(QString::number(quint32(id), 16).toUpper().rightJustified(8, u'0')));
  // Names beginning with sqlite_ are SQLite's own (sqlite_sequence, sqlite_stat1).
  const QStringList present = store.Column(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
      "ORDER BY name"));
  QStringList ours{schema::kStatusReports, schema::kStatusHistory}, missing;
  for (const TableDef* def : schema::All()) {
    ours << def->name;
    if (!present.contains(def->name, Qt::CaseInsensitive)) missing << def->name;
  }
  QStringList foreign;
  for (const QString& name : present)
    if (!ours.contains(name, Qt::CaseInsensitive)) foreign << name;
  if (!foreign.isEmpty()) {
    const QString shown = Quoted(foreign.mid(0, 3)) + (foreign.size() > 3 ? QStringLiteral(" и другие") : QString());
    throw NotOurs(store.Path(), QStringLiteral("в нем чужие таблицы: %1").arg(shown));
  }
  if (present.isEmpty()) return Found::Empty;
  if (!missing.isEmpty())
    throw NotOurs(store.Path(), (missing.size() == 1 ? QStringLiteral("в нем нет таблицы %1")
                                                     : QStringLiteral("в нем нет таблиц %1"))
                                    .arg(Quoted(missing)));
  CheckFields(store, layout);
  return Found::Unmarked;
}

Found Inspect(const Store& store) {
  std::optional<StoredLayout> layout;
  return Inspect(store, layout);
}

// At most this many faults of the quick check are told.
constexpr int kFindingsTold = 3;

// SQLite's quick check of the whole file: every page read, every b-tree
// walked (no index compared with its table, which a full check does).
void CheckIntact(const Store& store) {
  const QStringList rows = store.Column(QStringLiteral("PRAGMA quick_check(%1)").arg(kFindingsTold));
  if (rows == QStringList{QStringLiteral("ok")}) return;
  // A row may hold several lines, one a fault, under a heading that names
  // the database "main".
  QStringList found;
  for (const QString& line : rows.join(u'\n').split(u'\n', Qt::SkipEmptyParts))
    if (!line.startsWith(QLatin1String("*** ")) && found.size() < kFindingsTold) found << line;
  throw DamagedStore(store.Path(), found);
}

}  // namespace

void CheckStoreIntact(const Store& store) { CheckIntact(store); }

DamagedStore::DamagedStore(const QString& path, const QStringList& findings)
    : StoreError(QStringLiteral("База данных \"%1\" повреждена : %2").arg(path, findings.join(QStringLiteral("; ")))),
      path_(path),
      findings_(findings) {}

std::unique_ptr<Store> Store::Connect(const QString& path, const QString& options, bool createdNow) {
  const QString connection = NextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    if (!db.open()) {
      const QString text = StoreText(db.lastError(), path, db);
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(connection);
      throw StoreError(text);
    }
  }
  return std::unique_ptr<Store>(new Store(path, connection, createdNow));
}

std::unique_ptr<Store> Store::Look(const QString& path, Check check) {
  // A window working on the file may be writing to it meanwhile.
  std::unique_ptr<Store> looking =
      Connect(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"), false);
  Inspect(*looking);
  if (check == Check::None) return looking;
  // The check reads each page once: a small cache does it as fast, where
  // the default one fills up to 2 MB with pages not read again.
  looking->Run(QStringLiteral("PRAGMA cache_size = -256"));
  CheckIntact(*looking);
  return looking;
}

void Store::LookAt(const QString& path, Check check) { Look(path, check); }

std::unique_ptr<Store> Store::Open(const QString& path, Check check, EarlyStoreCheck* early) {
  const bool existed = QFileInfo::exists(path);
  // Open until the file is opened to write, so that this connection, not
  // the first one any more, reads the log's index the look has made instead
  // of reading the whole log again.
  std::unique_ptr<Store> looking;
  if (existed) {
    // Looked at without a write. A file whose header marks it the program's
    // store of this layout, in WAL mode, is not: the writing connection
    // inspects it as the look would, and a refused file is left as it was
    // all the same (its close folds no log into it); a verb saves the
    // second reading of the whole schema.
    if (early && early->Covers(path))
      early->Wait();
    else if (check == Check::Whole || !HeaderMarksCurrentStore(path, kStoreApplicationId, schema::kSchemaVersion))
      looking = Look(path, check);
  } else {
    // The file holds the players' passwords: nobody else may read it. SQLite
    // gives its -wal and -shm files the same mode.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      throw StoreError(QStringLiteral("Не удается создать файл базы данных : \"%1\"").arg(path));
  }
  std::unique_ptr<Store> store = Connect(path, QString(), !existed);
  // Before anything is written: even WAL mode changes the header of a file
  // that is refused, and the close of a connection that may write folds the
  // log into the file unless told not to, until the file is accepted.
  store->FoldLogAtClose(false);
  std::optional<StoredLayout> read;
  const Found found = Inspect(*store, read);
  store->FoldLogAtClose(true);
  looking.reset();
  store->Run(QStringLiteral("PRAGMA journal_mode=WAL"));
  // A commit is on the disk when it returns: a letter a mail filter was told
  // is stored survives a power cut, in the window (which keeps the store
  // open for days) as in a verb. One sync of the log a commit; a checkpoint
  // before each exit would sync both files and write the pages twice, would
  // leave the window's commits unsynced, and a reading verb that has the
  // store open keeps a checkpoint from reaching the newest commit.
  store->Run(QStringLiteral("PRAGMA synchronous=FULL"));
  Transaction tx(*store);
  // Creates the tables of a new store and any index a store lacks, by the
  // catalogue read above (the workspace's lock keeps other writers away).
  StoredLayout& layout = *read;
  for (const TableDef* def : schema::All()) {
    for (const QString& sql : schema::CreateStatements(*def)) layout.Create(sql);
    for (const QString& name : schema::RetiredIndexes(*def)) {
      if (!layout.Has(name)) continue;
      store->Run(QStringLiteral("DROP INDEX \"%1\"").arg(name));
      layout.Forget(name);
    }
  }
  search_index::Create(*store, layout, found == Found::Empty);
  if (store->Column(schema::StatusHistoryLayoutQuery()).value(0).toInt() > 0) {
    for (const QString& sql : schema::OldStatusHistoryStatements()) store->Run(sql);
    layout = StoredLayout(*store);
  }
  for (const QString& sql : schema::StatusHistoryStatements()) layout.Create(sql);
  if (found != Found::Marked) {
    // PRAGMA takes no bound values; both are the program's own constants.
    store->Run(QStringLiteral("PRAGMA application_id = %1").arg(kStoreApplicationId));
    store->Run(QStringLiteral("PRAGMA user_version = %1").arg(schema::kSchemaVersion));
  }
  tx.Commit();
  return store;
}

std::unique_ptr<Store> Store::OpenForReading(const QString& path) {
  if (!QFileInfo(path).isFile()) throw StoreError(QStringLiteral("Нет файла базы данных : \"%1\"").arg(path));
  std::unique_ptr<Store> store = Connect(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"), false);
  // An unmarked store is read as it is; only Open marks it.
  if (Inspect(*store) == Found::Empty) throw NotOurs(path, QStringLiteral("в нем нет таблиц программы"));
  return store;
}

Store::~Store() {
  for (sqlite3_stmt* statement : std::as_const(raw_)) sqlite3_finalize(statement);
  raw_.clear();
  kept_.clear();  // before the connection goes
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // A fold that fails leaves the log as it was, every commit in it.
    if (leaveLog_ && db.isOpen() && depth_ == 0 && QFileInfo(path_ + QStringLiteral("-wal")).size() > kLogFoldBytes) {
      QSqlQuery fold(db);
      fold.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

bool Store::ReadOnly() const {
  return Database().connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"));
}

QSqlDatabase Store::Database() const { return QSqlDatabase::database(connection_, false); }

QSqlQuery Store::Run(const QString& sql, const QVariantList& values) const { return Run(sql, values, false); }

QSqlQuery Store::RunForward(const QString& sql, const QVariantList& values) const { return Run(sql, values, true); }

QSqlQuery Store::Run(const QString& sql, const QVariantList& values, bool forwardOnly) const {
  QSqlQuery query(Database());
  query.setForwardOnly(forwardOnly);
  const auto fail = [&] {
    const QSqlError error = query.lastError();
    NoticeLostTransaction(error.text());
    Fail(error, path_, Database());
  };
  if (!query.prepare(sql)) fail();
  for (const QVariant& v : values) query.addBindValue(v);
  if (!query.exec()) fail();
  return query;
}

QSqlQuery& Store::RunKept(const QString& sql, const QVariantList& values) const {
  auto it = kept_.find(sql);
  if (it == kept_.end()) {
    QSqlQuery query(Database());
    // Rows are read once, in order: Qt need not keep a copy of each.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) Fail(query.lastError(), path_, Database());
    it = kept_.insert(sql, query);
  }
  QSqlQuery& query = it.value();
  query.finish();
  for (qsizetype i = 0; i < values.size(); ++i) query.bindValue(int(i), values[i]);
  if (!query.exec()) {
    // Qt drops the statement of a query whose values could not be bound (a
    // text too long for SQLite), and the query then fails every later run
    // with "Parameter count mismatch": it is prepared anew next time.
    const QSqlError error = query.lastError();
    kept_.erase(it);
    NoticeLostTransaction(error.text());
    Fail(error, path_, Database());
  }
  return query;
}

std::optional<Store::Failure> Store::Try(const QString& sql) const {
  QSqlQuery query(Database());
  if (query.exec(sql)) return std::nullopt;
  const QSqlError error = query.lastError();
  NoticeLostTransaction(error.text());
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  return Failure{static_cast<quint16>(ok ? code : 1), error.databaseText()};
}

QStringList Store::Column(const QString& sql) const {
  QSqlQuery query = Run(sql);
  QStringList values;
  while (query.next()) values << query.value(0).toString();
  return values;
}

namespace {

// The connection's own handle, for what Qt does not tell.
sqlite3* Handle(const QSqlDatabase& db) {
  const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

// Runs a statement of the transaction's own; the error, if any.
std::optional<QSqlError> Exec(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  if (query.exec(sql)) return std::nullopt;
  return query.lastError();
}

QString SavepointName(int level) { return QStringLiteral("zunt_%1").arg(level); }

}  // namespace

void StatementValues::Null(int at) { Note(sqlite3_bind_null(statement_, at)); }

void StatementValues::Integer(int at, qint64 value) { Note(sqlite3_bind_int64(statement_, at, value)); }

void StatementValues::Real(int at, std::optional<double> value) {
  Note(value ? sqlite3_bind_double(statement_, at, *value) : sqlite3_bind_null(statement_, at));
}

void StatementValues::Text(int at, const QString& text) {
  if (at < 1) return Note(SQLITE_RANGE);
  if (texts_.size() < size_t(at)) texts_.resize(size_t(at));
  // Into the column's own buffer, which lives until the row is written.
  QByteArray& utf8 = texts_[size_t(at - 1)];
  utf8.resize(text.size() * 3);
  QStringEncoder encoder(QStringEncoder::Utf8);
  char* const end = encoder.appendToBuffer(utf8.data(), text);
  Note(sqlite3_bind_text(statement_, at, utf8.constData(), int(end - utf8.constData()), SQLITE_STATIC));
}

qint64 Store::RunEach(const QString& sql, qsizetype rows,
                      const std::function<void(qsizetype row, StatementValues& values)>& bind) const {
  sqlite3* db = Handle(Database());
  if (!db) throw StoreError(StoreText(QSqlError(QStringLiteral("нет соединения")), path_));
  const auto fail = [&](int code) {
    const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                          QString::number(code));
    NoticeLostTransaction(error.text());
    Fail(error, path_, Database());
  };
  auto it = raw_.find(sql);
  if (it == raw_.end()) {
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (const int code = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr); code != SQLITE_OK)
      fail(code);
    it = raw_.insert(sql, statement);
  }
  sqlite3_stmt* statement = it.value();
  StatementValues values(statement);
  qint64 changed = 0;
  for (qsizetype row = 0; row < rows; ++row) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    bind(row, values);
    if (values.code_ != SQLITE_OK) fail(values.code_);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE && code != SQLITE_ROW) {
      sqlite3_reset(statement);
      fail(code);
    }
    changed += sqlite3_changes(db);
  }
  sqlite3_reset(statement);
  // No text bound stays pointing into the buffers that go now.
  sqlite3_clear_bindings(statement);
  return changed;
}

void Store::FoldLogAtClose(bool fold) const {
  sqlite3* handle = Handle(Database());
  if (!handle || sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, fold ? 0 : 1, nullptr) != SQLITE_OK)
    throw StoreError(StoreText(QSqlError(QStringLiteral("нет соединения")), path_));
}

void Store::LeaveLogAtClose() {
  // Should SQLite refuse, the close folds the log as before: nothing is lost.
  sqlite3* handle = Handle(Database());
  if (!handle || sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK) return;
  sqlite3_wal_autocheckpoint(handle, 0);
  leaveLog_ = true;
}

qint64 Store::ChangeCount() const {
  sqlite3* handle = Handle(Database());
  return handle ? sqlite3_total_changes64(handle) : 0;
}

Store::Version Store::CurrentVersion() const {
  QSqlQuery& query = RunKept(QStringLiteral("PRAGMA data_version"));
  const qint64 others = query.next() ? query.value(0).toLongLong() : -1;
  query.finish();
  return {ChangeCount(), undone_, others};
}

void Store::NoticeLostTransaction(const QString& why) const {
  if (depth_ == 0 || lost_) return;
  ++undone_;
  sqlite3* handle = Handle(Database());
  if (handle == nullptr || sqlite3_get_autocommit(handle) == 0) return;
  lost_ = why;
  // Whatever the command does next stays uncommitted and is undone with it.
  Exec(Database(), QStringLiteral("BEGIN"));
}

void Store::Begin() const {
  if (!lost_) {
    const QString sql = depth_ == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + SavepointName(depth_);
    if (const auto error = Exec(Database(), sql)) {
      NoticeLostTransaction(error->text());
      Fail(*error, path_, Database());
    }
  }
  ++depth_;
}

void Store::Commit() const {
  if (depth_ == 0) throw StoreError(StoreText(QSqlError(QStringLiteral("нет открытой транзакции")), path_));
  if (lost_) {
    const QString why = *lost_;
    Rollback();
    throw StoreError(StoreText(QSqlError(why), path_));
  }
  const int level = depth_ - 1;
  const auto error =
      Exec(Database(), level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + SavepointName(level));
  if (error) {
    NoticeLostTransaction(error->text());
    Rollback();
    Fail(*error, path_, Database());
  }
  depth_ = level;
}

void Store::Rollback() const {
  if (depth_ == 0) return;
  ++undone_;
  const int level = --depth_;
  if (level == 0) {
    // Fails harmlessly when SQLite rolled back already.
    Exec(Database(), QStringLiteral("ROLLBACK"));
    lost_.reset();
  } else if (!lost_) {
    Exec(Database(), QStringLiteral("ROLLBACK TO ") + SavepointName(level));
    Exec(Database(), QStringLiteral("RELEASE ") + SavepointName(level));
  }
}

void Store::OutsideTransaction(const std::function<void()>& body) const {
  const int levels = depth_;
  if (levels > 0) {
    if (lost_) throw StoreError(StoreText(QSqlError(*lost_), path_));
    if (const auto error = Exec(Database(), QStringLiteral("COMMIT"))) {
      // Nothing of it is lasting: the levels open again, to fail.
      lost_ = error->text();
      ++undone_;
      Exec(Database(), QStringLiteral("ROLLBACK"));
      Exec(Database(), QStringLiteral("BEGIN"));
      Fail(*error, path_, Database());
    }
    depth_ = 0;
  }
  // The levels open again however the body ends, for their owners to close.
  struct Reopen {
    const Store& store;
    int levels;
    ~Reopen() {
      store.depth_ = 0;
      if (levels == 0) return;
      if (const auto error = Exec(store.Database(), QStringLiteral("BEGIN"))) {
        store.lost_ = error->text();
      } else {
        for (int level = 1; level < levels; ++level)
          Exec(store.Database(), QStringLiteral("SAVEPOINT ") + SavepointName(level));
      }
      store.depth_ = levels;
    }
  } reopen{*this, levels};
  if (body) body();
}

void Store::CommitSoFar() const { OutsideTransaction({}); }

}  // namespace zunt
