/*
 * Reads the whole catalogue once into a hash and answers from that hash alone, so it has to be
 * kept in step with the schema: Create adds what it ran, and Forget is for a dropped name. Create
 * and MadeBy both find their key by cutting the name out of the statement's text.
 */
#include "database/stored_layout.h"

#include <QSqlQuery>

#include "database/store.h"

namespace zunt {

StoredLayout::StoredLayout(const Store& store) : store_(&store) {
  QSqlQuery query = store.Run(QStringLiteral("SELECT name, sql FROM sqlite_master"));
  while (query.next()) sql_.insert(query.value(0).toString().toCaseFolded(), query.value(1).toString());
}

std::optional<QString> StoredLayout::Sql(const QString& name) const {
  const auto it = sql_.constFind(name.toCaseFolded());
  if (it == sql_.constEnd()) return std::nullopt;
  return it.value();
}

// Works on the exact text, capitals and single spaces included: CREATE INDEX IF NOT EXISTS main."a
// b" ON t gives a b.
QString StoredLayout::CreatedName(const QString& statement) {
  static const QString kIfNotExists = QStringLiteral(" IF NOT EXISTS ");
  if (!statement.startsWith(QLatin1String("CREATE "))) return {};
  const qsizetype at = statement.indexOf(kIfNotExists);
  if (at < 0) return {};
  QString name = statement.mid(at + kIfNotExists.size());
  if (name.startsWith(QLatin1String("main."))) name.remove(0, 5);
  if (name.startsWith(u'"')) {
    const qsizetype end = name.indexOf(u'"', 1);
    return end < 0 ? QString() : name.mid(1, end - 1);
  }
  qsizetype end = 0;
  while (end < name.size() && name[end] != u' ' && name[end] != u'(') ++end;
  return name.left(end);
}

// Compares the text on both sides of the 14 characters cut out, so a changed column or even a
// changed space gives false.
bool StoredLayout::MadeBy(const QString& statement) const {
  static const QString kIfNotExists = QStringLiteral("IF NOT EXISTS ");
  const std::optional<QString> kept = Sql(CreatedName(statement));
  if (!kept) return false;
  const qsizetype at = statement.indexOf(kIfNotExists);
  return at >= 0 && kept->size() == statement.size() - kIfNotExists.size() &&
         QStringView(*kept).left(at) == QStringView(statement).left(at) &&
         QStringView(*kept).mid(at) == QStringView(statement).mid(at + kIfNotExists.size());
}

void StoredLayout::Create(const QString& statement) {
  const QString name = CreatedName(statement);
  if (!name.isEmpty() && Has(name)) return;
  store_->Run(statement);
  if (!name.isEmpty()) sql_.insert(name.toCaseFolded(), statement);
}

}  // namespace zunt
