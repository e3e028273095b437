#pragma once
// What the store's own catalogue (sqlite_master) names, read in one
// statement: the layout's statements at every opening ("CREATE ... IF NOT
// EXISTS") then run only for what is missing, instead of each being parsed
// and checked against the catalogue on its own.
#include <QHash>
#include <QString>
#include <optional>

namespace zunt {

class Store;

class StoredLayout {
 public:
  explicit StoredLayout(const Store& store);
  bool Has(const QString& name) const { return sql_.contains(name.toCaseFolded()); }
  // The statement the object was made with, as SQLite keeps it.
  std::optional<QString> Sql(const QString& name) const;
  // Whether the object a "CREATE ... IF NOT EXISTS" statement makes is kept
  // with that very statement (SQLite keeps it without the IF NOT EXISTS).
  bool MadeBy(const QString& statement) const;
  // Runs a "CREATE ... IF NOT EXISTS NAME ..." statement unless an object
  // of that name is there (which makes the statement do nothing).
  void Create(const QString& statement);
  // After a DROP of that name.
  void Forget(const QString& name) { sql_.remove(name.toCaseFolded()); }

  // The name a "CREATE ... IF NOT EXISTS" statement makes, without its
  // schema and quotes; empty for any other statement.
  static QString CreatedName(const QString& statement);

 private:
  const Store* store_;
  QHash<QString, QString> sql_;  // by the name, case-folded as SQLite compares names
};

}  // namespace zunt
