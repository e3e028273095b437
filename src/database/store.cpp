#include "database/store.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <errno.h>
#include <sqlite3.h>

#include "app/atomic_file.h"

#include "database/schema.h"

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

QString StoreText(const QSqlError& error, const QString& path, const QSqlDatabase& db) {
  // A disk that ran out is said as it is for every file ("Нет места на
  // диске"), not as SQLite's "database or disk is full" or "disk I/O error".
  const int code = error.nativeErrorCode().toInt() & 0xff;
  if (code == SQLITE_FULL || code == SQLITE_IOERR) {
    int reason = SystemReason(db);
    if (code == SQLITE_FULL && reason != EDQUOT && reason != EFBIG) reason = ENOSPC;
    if (reason != 0) return WriteErrorText(path, SystemErrorText(reason));
  }
  return QStringLiteral("Ошибка базы данных \"%1\" : %2").arg(path, error.text());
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
// statement, so a file that is not SQLite at all shows up here.
qint64 HeaderValue(const Store& store, const char* pragma) {
  QSqlQuery query(store.Database());
  if (!query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)))) {
    const QSqlError error = query.lastError();
    if (error.nativeErrorCode() == QLatin1String("26"))  // SQLITE_NOTADB
      throw NotOurs(store.Path(), QStringLiteral("это не файл SQLite"));
    throw StoreError(StoreText(error, store.Path(), store.Database()));
  }
  return query.next() ? query.value(0).toLongLong() : 0;
}

// A quoted name that matches no column reads as a text literal, so a renamed
// field would silently read its own name in every row.
void CheckFields(const Store& store) {
  for (const TableDef* def : schema::All()) {
    QStringList columns;
    QSqlQuery query = store.Run(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {def->name});
    while (query.next()) columns << query.value(0).toString();
    if (columns.isEmpty())
      throw StoreError(QStringLiteral("В базе данных \"%1\" нет таблицы \"%2\"").arg(store.Path(), def->name));
    for (const FieldDef& field : def->fields)
      if (!columns.contains(field.name, Qt::CaseInsensitive))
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
Found Inspect(const Store& store) {
  const qint64 id = HeaderValue(store, "application_id");
  const qint64 version = HeaderValue(store, "user_version");
  if (id == kStoreApplicationId) {
    if (version > schema::kSchemaVersion)
      throw StoreError(QStringLiteral("База данных \"%1\" создана более новой версией программы (версия %2), "
                                      "эта версия понимает версию %3")
                           .arg(store.Path())
                           .arg(version)
                           .arg(schema::kSchemaVersion));
    CheckFields(store);
    return version == schema::kSchemaVersion ? Found::Marked : Found::Unmarked;
  }
  if (id != 0)
    throw NotOurs(store.Path(), QStringLiteral("в нем метка другой программы: application_id 0x%1")
                                    .arg(QString::number(quint32(id), 16).toUpper().rightJustified(8, u'0')));
  // Names beginning with sqlite_ are SQLite's own (sqlite_sequence, sqlite_stat1).
  const QStringList present = store.Column(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
      "ORDER BY name"));
  QStringList ours, missing;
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
  CheckFields(store);
  return Found::Unmarked;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const QString& path) {
  const bool existed = QFileInfo::exists(path);
  if (!existed) {
    // The file holds the players' passwords: nobody else may read it. SQLite
    // gives its -wal and -shm files the same mode.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      throw StoreError(QStringLiteral("Не удается создать файл базы данных : \"%1\"").arg(path));
  }
  const QString connection = NextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open()) {
      const QString text = StoreText(db.lastError(), path, db);
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(connection);
      throw StoreError(text);
    }
  }
  std::unique_ptr<Store> store(new Store(path, connection, !existed));
  // Before anything is written: even WAL mode changes the header of a file
  // that is refused.
  const Found found = Inspect(*store);
  store->Run(QStringLiteral("PRAGMA journal_mode=WAL"));
  // A commit is on the disk when it returns: a letter a mail filter was told
  // is stored survives a power cut, in the window (which keeps the store
  // open for days) as in a verb. One sync of the log a commit; a checkpoint
  // before each exit would sync both files and write the pages twice, would
  // leave the window's commits unsynced, and a reading verb that has the
  // store open keeps a checkpoint from reaching the newest commit.
  store->Run(QStringLiteral("PRAGMA synchronous=FULL"));
  Transaction tx(*store);
  // Creates the tables of a new store and any index a store lacks.
  for (const TableDef* def : schema::All())
    for (const QString& sql : schema::CreateStatements(*def)) store->Run(sql);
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
  const QString connection = NextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
      const QString text = StoreText(db.lastError(), path, db);
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(connection);
      throw StoreError(text);
    }
  }
  std::unique_ptr<Store> store(new Store(path, connection, false));
  // An unmarked store is read as it is; only Open marks it.
  if (Inspect(*store) == Found::Empty) throw NotOurs(path, QStringLiteral("в нем нет таблиц программы"));
  return store;
}

Store::~Store() {
  kept_.clear();  // before the connection goes
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase Store::Database() const { return QSqlDatabase::database(connection_, false); }

QSqlQuery Store::Run(const QString& sql, const QVariantList& values) const {
  QSqlQuery query(Database());
  if (!query.prepare(sql)) throw StoreError(StoreText(query.lastError(), path_, Database()));
  for (const QVariant& v : values) query.addBindValue(v);
  if (!query.exec()) throw StoreError(StoreText(query.lastError(), path_, Database()));
  return query;
}

QSqlQuery& Store::RunKept(const QString& sql, const QVariantList& values) const {
  auto it = kept_.find(sql);
  if (it == kept_.end()) {
    QSqlQuery query(Database());
    // Rows are read once, in order: Qt need not keep a copy of each.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw StoreError(StoreText(query.lastError(), path_, Database()));
    it = kept_.insert(sql, query);
  }
  QSqlQuery& query = it.value();
  query.finish();
  for (qsizetype i = 0; i < values.size(); ++i) query.bindValue(int(i), values[i]);
  if (!query.exec()) throw StoreError(StoreText(query.lastError(), path_, Database()));
  return query;
}

std::optional<Store::Failure> Store::Try(const QString& sql) const {
  QSqlQuery query(Database());
  if (query.exec(sql)) return std::nullopt;
  const QSqlError error = query.lastError();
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

void Store::Begin() const {
  if (!Database().transaction()) throw StoreError(StoreText(Database().lastError(), path_, Database()));
}

void Store::Commit() const {
  if (!Database().commit()) throw StoreError(StoreText(Database().lastError(), path_, Database()));
}

void Store::Rollback() const { Database().rollback(); }

}  // namespace zunt
