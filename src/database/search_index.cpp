#include "database/search_index.h"

#include <QSqlQuery>
#include <limits>
#include <optional>

#include "database/fields.h"
#include "database/schema.h"
#include "database/store.h"
#include "database/stored_layout.h"

namespace zunt::search_index {
namespace {

using namespace fields;

const QString kState = QStringLiteral("search_index_state");
// The rows changed since the index last took them in: their table and rowid.
const QString kPending = QStringLiteral("search_index_pending");

// Where one kind of text comes from: SQL over a row, "$" standing for the
// row ("new" or "old" in a trigger, the table's name when filling).
struct Source {
  Kind kind;
  const TableDef& (*table)();
  QString title, body, game, races, turn, date;
};

QString Of(const QString& field) { return QStringLiteral("$.\"%1\"").arg(field); }
QString Joined(const QString& a, const char* between, const QString& b) {
  return QStringLiteral("coalesce(%1, '') || '%2' || coalesce(%3, '')").arg(a, QString::fromUtf8(between), b);
}
QString None() { return QStringLiteral("NULL"); }

const QList<Source>& Sources() {
  static const QList<Source> sources{
      {Kind::Letter, schema::Mails, Of(kTopic), Of(kMail), Of(kGame), Joined(Of(kRaceFrom), " → ", Of(kRaceTo)),
       Of(kNumTurn), Of(kDate99)},
      {Kind::Wall, schema::Wall, Of(kTopic), Of(kWall), Of(kGame), Of(kRaceFrom), Of(kNumTurn), Of(kDate99)},
      {Kind::Team, schema::Team, Of(kTopic), Of(kMail), Of(kGame), Of(kRaceFrom), Of(kNumTurn), Of(kDate99)},
      {Kind::Treaty, schema::Treaties, Of(kPrim), Of(kTrust), Of(kGame), Joined(Of(kRace1), " — ", Of(kRace2)),
       Of(kTurn1), Of(kDate1)},
      {Kind::RaceInfo, schema::Races, None(), Of(kInfo), Of(kGame), Of(kRace), None(), None()},
      {Kind::GameInfo, schema::Games, Of(kPrim), Joined(Of(kInfo), "\n", Of(kInfoGM)), Of(kGame), None(), None(),
       None()},
      {Kind::GameTemplate, schema::Games, None(), Of(kLetter), Of(kGame), None(), None(), None()},
      {Kind::RaceTemplate, schema::Races, None(), Of(kLetter), Of(kGame), Of(kRace), None(), None()},
  };
  return sources;
}

// The tables that feed the index, each once, in the order of Sources.
QList<const TableDef*> SourceTables() {
  QList<const TableDef*> tables;
  for (const Source& s : Sources())
    if (!tables.contains(&s.table())) tables << &s.table();
  return tables;
}

// The statements stay as short as their values allow: SQLite parses every
// trigger of the store at each opening, a verb's as much as the window's.
QString Folded(const QString& sql) {
  if (sql == None()) return sql;
  return QStringLiteral("replace(replace(%1, 'ё', 'е'), 'Ё', 'Е')").arg(sql);
}

// The source's title and body as one text, never NULL.
QString Texts(const Source& s) {
  QStringList parts;
  for (const QString* part : {&s.title, &s.body})
    if (*part != None()) parts << QStringLiteral("coalesce(%1, '')").arg(*part);
  return parts.join(QStringLiteral(" || "));
}

QString RowId(const Source& s) {
  return QStringLiteral("$.rowid * %1 + %2").arg(kKindSlots).arg(int(s.kind));
}

// 1 when the text holds a "ё" the index folded, so a snippet is worth
// giving its letters back.
QString HasYo(const QString& sql) { return QStringLiteral("(%1 GLOB '*[ёЁ]*')").arg(sql); }

// The values of one source's document over the row "$", and the test that
// leaves empty texts out.
QString DocumentValues(const Source& s) {
  return QStringList{RowId(s), Folded(s.title), Folded(s.body), QString::number(int(s.kind)), s.game, s.races, s.turn,
                     s.date, HasYo(Texts(s))}
      .join(QStringLiteral(", "));
}
QString HasText(const Source& s) { return QStringLiteral("(%1 <> '')").arg(Texts(s)); }

QString Insert(const QString& target) {
  return QStringLiteral("INSERT INTO %1 (rowid, title, body, kind, game, races, turn, date, yo) ").arg(target);
}

QString OnRow(QString sql, const QString& row) { return sql.replace(QStringLiteral("$."), row + u'.'); }

// The statement that adds one source's documents of the rows of its table
// that `rows` (SQL over the table's name, with its parameters) picks.
QString AddDocuments(const QString& target, const Source& s, const QString& rows) {
  const QString table = QStringLiteral("main.\"%1\"").arg(s.table().name);
  return OnRow(Insert(target) + QStringLiteral("SELECT ") + DocumentValues(s) +
                   QStringLiteral(" FROM %1 WHERE %2 AND ").arg(table, rows) + HasText(s),
               table);
}

// The fields a table's documents read: an update of another field (the
// unanswered-letter mark) leaves the index alone.
QStringList FieldsRead(const TableDef& table) {
  QString texts;
  for (const Source& s : Sources())
    if (&s.table() == &table) texts += QStringList{s.title, s.body, s.game, s.races, s.turn, s.date}.join(u' ') + u' ';
  QStringList read;
  for (const FieldDef& f : table.fields)
    if (texts.contains(Of(f.name))) read << f.name;
  return read;
}

struct Trigger {
  QString name;
  QString sql;
};

// The triggers only note which rows changed; the index takes them in before
// a search (CatchUp). SQLite parses every trigger of the store at each
// opening, so a delivered letter's verb pays for their text, not for the
// index's work, which it never needs.
QList<Trigger> Triggers(const TableDef& table) {
  const QString name = QStringLiteral("%1_%2_").arg(kTable, table.name);
  const auto noted = [&](const QStringList& rows) {
    QStringList values;
    for (const QString& row : rows) values << QStringLiteral("('%1', %2.rowid)").arg(table.name, row);
    return QStringLiteral("INSERT OR IGNORE INTO %1 VALUES %2;").arg(kPending, values.join(QStringLiteral(", ")));
  };
  QStringList quoted;
  for (const QString& f : FieldsRead(table)) quoted << u'"' + f + u'"';
  const auto trigger = [&](const char* what, const QString& when, const QString& body) {
    const QString n = name + QLatin1String(what);
    return Trigger{n, QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"%1\" AFTER %2 ON \"%3\" BEGIN %4 END")
                          .arg(n, when, table.name, body)};
  };
  return {
      trigger("insert", QStringLiteral("INSERT"), noted({QStringLiteral("new")})),
      trigger("delete", QStringLiteral("DELETE"), noted({QStringLiteral("old")})),
      trigger("update", QStringLiteral("UPDATE OF ") + quoted.join(QStringLiteral(", ")),
              noted({QStringLiteral("old"), QStringLiteral("new")})),
  };
}

// Whether the store holds the named table or trigger made otherwise than
// now (by another version of the program): compared from the word on
// which SQLite keeps the statement as written.
bool Differs(const std::optional<QString>& stored, const QString& sql, const QString& from) {
  return stored && stored->mid(stored->indexOf(from)) != sql.mid(sql.indexOf(from));
}

bool MadeOtherwise(const Store& store, const QString& name, const QString& sql, const QString& from) {
  QSqlQuery q = store.Run(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {name});
  return Differs(q.next() ? std::optional<QString>(q.value(0).toString()) : std::nullopt, sql, from);
}

bool TableExists(const Store& store, const QString& name) {
  QSqlQuery q = store.Run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {name});
  return q.next();
}

void SetFilled(const Store& store, bool filled) {
  store.Run(QStringLiteral("DELETE FROM %1").arg(kState));
  store.Run(QStringLiteral("INSERT INTO %1 (filled) VALUES (?)").arg(kState), {filled ? 1 : 0});
}

// How many rows wait, counted up to atMost.
int PendingRows(const Store& store, int atMost) {
  if (!TableExists(store, kPending)) return 0;  // an older layout, kept in step as it goes
  QSqlQuery q = store.Run(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT ?)").arg(kPending), {atMost});
  return q.next() ? q.value(0).toInt() : 0;
}

// Rows of a table filled a statement at a time, so the progress bar moves.
constexpr int kChunk = 2000;

}  // namespace

QString CreateTableStatement(const QString& schema, const QString& table) {
  // The kind and the game are indexed too, so that a search of one kind or
  // one game narrows in the index and reads no record that is not a hit.
  return QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1.%2 USING fts5(title, body, kind, "
                        "game, races UNINDEXED, turn UNINDEXED, date UNINDEXED, yo UNINDEXED, "
                        "tokenize = 'unicode61 remove_diacritics 2')")
      .arg(schema, table);
}

QString FoldText(const QString& text) {
  QString folded = text;
  folded.replace(u'ё', u'е').replace(u'Ё', u'Е');
  return folded;
}

void Create(const Store& store, StoredLayout& layout, bool newStore) {
  bool existed = layout.Has(kTable) && layout.Has(kState);
  QList<Trigger> triggers;
  for (const TableDef* table : SourceTables()) triggers << Triggers(*table);
  const auto madeOtherwise = [&](const QString& name, const QString& sql, const QString& from) {
    return Differs(layout.Sql(name), sql, from);
  };
  // An index of another layout is made anew, and filled at the next search.
  const QString table = CreateTableStatement(QStringLiteral("main"), kTable);
  if (existed && madeOtherwise(kTable, table, QStringLiteral(" USING "))) {
    for (const Trigger& t : triggers) {
      store.Run(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(t.name));
      layout.Forget(t.name);
    }
    store.Run(QStringLiteral("DROP TABLE %1").arg(kTable));
    layout.Forget(kTable);
    existed = false;
  }
  layout.Create(table);
  layout.Create(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (filled INTEGER NOT NULL)").arg(kState));
  layout.Create(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (source TEXT NOT NULL, id INTEGER NOT NULL, "
                               "PRIMARY KEY (source, id)) WITHOUT ROWID")
                    .arg(kPending));
  for (const Trigger& t : triggers) {
    if (madeOtherwise(t.name, t.sql, QStringLiteral(" AFTER "))) {
      store.Run(QStringLiteral("DROP TRIGGER \"%1\"").arg(t.name));
      layout.Forget(t.name);
      existed = false;  // what it wrote cannot be trusted
    }
    layout.Create(t.sql);
  }
  if (!existed) SetFilled(store, newStore);
}

bool IsFilled(const Store& store) {
  if (!TableExists(store, kTable) || !TableExists(store, kState)) return false;
  // Another layout, not yet made anew (a store opened for reading).
  if (MadeOtherwise(store, kTable, CreateTableStatement(QStringLiteral("main"), kTable), QStringLiteral(" USING ")))
    return false;
  QSqlQuery q = store.Run(QStringLiteral("SELECT filled FROM %1").arg(kState));
  return q.next() && q.value(0).toInt() == 1;
}

void MarkForRebuild(const Store& store) {
  if (TableExists(store, kState)) SetFilled(store, false);
}

int CountRecords(const Store& store) {
  int total = 0;
  for (const Source& s : Sources()) {
    QSqlQuery q = store.Run(QStringLiteral("SELECT count(*) FROM main.\"%1\"").arg(s.table().name));
    if (q.next()) total += q.value(0).toInt();
  }
  return total;
}

void Fill(const Store& store, const QString& schema, const std::function<void(int)>& progress) {
  const QString target = schema + u'.' + kTable;
  // Dropped, not emptied: an index that is not trusted may be damaged.
  store.Run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(target));
  store.Run(CreateTableStatement(schema, kTable));
  int done = 0;
  for (const Source& s : Sources()) {
    const QString table = QStringLiteral("main.\"%1\"").arg(s.table().name);
    const QString sql = AddDocuments(target, s, QStringLiteral("$.rowid > ? AND $.rowid <= ?"));
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
      QSqlQuery end = store.Run(
          QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1 OFFSET %2").arg(table).arg(kChunk - 1),
          {after});
      const bool last = !end.next();
      const qint64 upTo = last ? std::numeric_limits<qint64>::max() : end.value(0).toLongLong();
      store.Run(sql, {after, upTo});
      if (last) {
        QSqlQuery rest = store.Run(QStringLiteral("SELECT count(*) FROM %1 WHERE rowid > ?").arg(table), {after});
        done += rest.next() ? rest.value(0).toInt() : 0;
        if (progress) progress(done);
        break;
      }
      done += kChunk;
      after = upTo;
      if (progress) progress(done);
    }
  }
  if (schema == QLatin1String("main")) {
    store.Run(QStringLiteral("DELETE FROM %1").arg(kPending));
    SetFilled(store, true);
  }
}

bool HasPending(const Store& store) { return PendingRows(store, 1) > 0; }

bool CatchUp(const Store& store) {
  const int pending = PendingRows(store, kCatchUpAtMost + 1);
  if (pending == 0) return true;
  if (pending > kCatchUpAtMost) return false;
  // Only the tables written: each statement over a table is parsed anew.
  QStringList written;
  QSqlQuery q = store.Run(QStringLiteral("SELECT DISTINCT source FROM %1").arg(kPending));
  while (q.next()) written << q.value(0).toString();
  for (const TableDef* table : SourceTables()) {
    if (!written.contains(table->name)) continue;
    const QString ids = QStringLiteral("SELECT id FROM %1 WHERE source = '%2'").arg(kPending, table->name);
    // A document's rowid tells its record and kind; every kind of the row
    // goes, and comes back from the row as it is now, if it is still there.
    for (const Source& s : Sources())
      if (&s.table() == table)
        store.Run(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT id * %2 + %3 FROM (%4))")
                      .arg(kTable)
                      .arg(kKindSlots)
                      .arg(int(s.kind))
                      .arg(ids));
    for (const Source& s : Sources())
      if (&s.table() == table) store.Run(AddDocuments(kTable, s, QStringLiteral("$.rowid IN (%1)").arg(ids)));
  }
  store.Run(QStringLiteral("DELETE FROM %1").arg(kPending));
  return true;
}

std::optional<std::pair<QString, QString>> OriginalTexts(const Store& store, qint64 document) {
  const int kind = int(document % kKindSlots);
  for (const Source& s : Sources()) {
    if (int(s.kind) != kind) continue;
    const QString table = QStringLiteral("main.\"%1\"").arg(s.table().name);
    QSqlQuery q = store.Run(OnRow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE rowid = ?").arg(s.title, s.body, table), table),
                            {document / kKindSlots});
    if (!q.next()) return std::nullopt;
    return std::pair{q.value(0).toString(), q.value(1).toString()};
  }
  return std::nullopt;
}

QString UnfoldedSnippet(const QString& snippet, const QString& original, QChar start, QChar end) {
  // The snippet's own characters, and where each stands in it.
  QString plain;
  QList<qsizetype> at;
  for (qsizetype i = 0; i < snippet.size(); ++i)
    if (snippet[i] != start && snippet[i] != end) {
      plain += snippet[i];
      at << i;
    }
  // A cut snippet begins or ends with the ellipsis.
  const QChar ellipsis(0x2026);
  const qsizetype from = plain.startsWith(ellipsis) ? 1 : 0;
  const qsizetype to = plain.size() - (plain.endsWith(ellipsis) && plain.size() > from ? 1 : 0);
  const QString core = plain.mid(from, to - from);
  const qsizetype pos = core.isEmpty() ? -1 : FoldText(original).indexOf(core);
  if (pos < 0) return snippet;
  QString result = snippet;
  for (qsizetype k = 0; k < core.size(); ++k) result[at[from + k]] = original[pos + k];
  return result;
}


}  // namespace zunt::search_index
