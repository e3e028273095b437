#include "database/store.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include "database/schema.h"

namespace zunt {
namespace {

QString NextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("zunt-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString StoreText(const QSqlError& error, const QString& path) {
  return QStringLiteral("Ошибка базы данных \"%1\" : %2").arg(path, error.text());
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
      const QString text = StoreText(db.lastError(), path);
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(connection);
      throw StoreError(text);
    }
  }
  std::unique_ptr<Store> store(new Store(path, connection, !existed));
  store->Run(QStringLiteral("PRAGMA journal_mode=WAL"));
  store->Run(QStringLiteral("PRAGMA synchronous=NORMAL"));
  Transaction tx(*store);
  for (const TableDef* def : schema::All())
    for (const QString& sql : schema::CreateStatements(*def)) store->Run(sql);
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
      const QString text = StoreText(db.lastError(), path);
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(connection);
      throw StoreError(text);
    }
  }
  return std::unique_ptr<Store>(new Store(path, connection, false));
}

Store::~Store() {
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase Store::Database() const { return QSqlDatabase::database(connection_, false); }

QSqlQuery Store::Run(const QString& sql, const QVariantList& values) const {
  QSqlQuery query(Database());
  if (!query.prepare(sql)) throw StoreError(StoreText(query.lastError(), path_));
  for (const QVariant& v : values) query.addBindValue(v);
  if (!query.exec()) throw StoreError(StoreText(query.lastError(), path_));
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
  if (!Database().transaction()) throw StoreError(StoreText(Database().lastError(), path_));
}

void Store::Commit() const {
  if (!Database().commit()) throw StoreError(StoreText(Database().lastError(), path_));
}

void Store::Rollback() const { Database().rollback(); }

}  // namespace zunt
