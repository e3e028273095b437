#include "commands/search/search_commands.h"

#include <QSqlQuery>

#include "commands/search/notes_index.h"
#include "commands/session/session.h"
#include "database/search_match.h"
#include "database/store.h"

namespace zunt {
namespace {

using search_index::Kind;

struct KindWord {
  Kind kind;
  const char* word;
  const char* english;
};

const QList<KindWord>& KindWords() {
  static const QList<KindWord> words{
      {Kind::Letter, "письмо", "letter"},         {Kind::Wall, "стена", "wall"},
      {Kind::Team, "команда", "team"},            {Kind::Treaty, "договор", "treaty"},
      {Kind::RaceInfo, "раса", "race"},           {Kind::GameInfo, "игра", "game"},
      {Kind::GameTemplate, "шаблон", "template"}, {Kind::RaceTemplate, "шаблон", "template"},
      {Kind::Notes, "заметки", "notes"},
  };
  return words;
}

// " AND ..." of the filter over one table's columns, its values appended.
QString FilterClause(const SearchFilter& f, QVariantList& values) {
  QString sql;
  if (!f.game.isEmpty()) {
    sql += QStringLiteral(" AND game = ?");
    values << f.game;
  }
  if (!f.kinds.isEmpty()) {
    QStringList marks;
    for (const Kind k : f.kinds) {
      marks << QStringLiteral("?");
      values << int(k);
    }
    sql += QStringLiteral(" AND kind IN (%1)").arg(marks.join(u','));
  }
  if (f.from.isValid()) {
    sql += QStringLiteral(" AND date >= ?");
    values << f.from.toString(Qt::ISODate);
  }
  if (f.to.isValid()) {
    sql += QStringLiteral(" AND date <= ?");
    values << f.to.toString(Qt::ISODate);
  }
  return sql;
}

// One table's part of the search; file is the SQL of a notes file's path.
QString HitsOf(const QString& schema, const QString& table, const QString& file, const QString& match,
               const SearchFilter& f, QVariantList& values) {
  values << match;
  const QString sql =
      QStringLiteral("SELECT rowid, kind, game, races, turn, date, snippet(%1, -1, char(2), char(3), '…', 16), "
                     "bm25(%1) AS score, %2 FROM %3%1 WHERE %1 MATCH ?")
          .arg(table, file, schema);
  return sql + FilterClause(f, values);
}

SearchHit HitOfRow(const QSqlQuery& q) {
  SearchHit hit;
  hit.document = q.value(0).toLongLong();
  hit.kind = Kind(q.value(1).toInt());
  hit.game = q.value(2).toString();
  hit.races = q.value(3).toString();
  if (!q.value(4).isNull() && !q.value(4).toString().isEmpty()) hit.turn = q.value(4).toInt();
  hit.date = QDate::fromString(q.value(5).toString(), Qt::ISODate);
  hit.snippet = q.value(6).toString().simplified();
  hit.file = q.value(8).toString();
  return hit;
}

bool HasTempCopy(const Store& store) {
  QSqlQuery q = store.Run(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = ?"), {search_index::kTable});
  return q.next();
}

}  // namespace

QString SearchKindName(SearchKind kind) {
  for (const KindWord& w : KindWords())
    if (w.kind == kind) return QString::fromUtf8(w.word);
  return {};
}

std::optional<QList<SearchKind>> SearchKindsNamed(const QString& word) {
  QList<SearchKind> kinds;
  for (const KindWord& w : KindWords())
    if (word.compare(QString::fromUtf8(w.word), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String(w.english), Qt::CaseInsensitive) == 0)
      kinds << w.kind;
  if (kinds.isEmpty()) return std::nullopt;
  return kinds;
}

QStringList SearchKindWords() {
  QStringList words;
  for (const KindWord& w : KindWords())
    if (!words.contains(QString::fromUtf8(w.word))) words << QString::fromUtf8(w.word);
  return words;
}

void PrepareSearchIndex(Session& s) {
  const Store& store = s.OpenStore();
  if (search_index::IsFilled(store)) return;
  // A connection that only reads builds its own copy, once.
  const bool own = !store.ReadOnly();
  if (!own && HasTempCopy(store)) return;
  const int total = search_index::CountRecords(store);
  const auto progress = s.dialogs.StartProgress(QStringLiteral("Построение указателя для поиска ..."), total);
  Transaction tx(store);
  search_index::Fill(store, own ? QStringLiteral("main") : QStringLiteral("temp"), [&](int done) {
    progress->Step(done);
    s.dialogs.ProcessEvents();
  });
  tx.Commit();
}

QString EmptyQueryText(const QString& query) {
  return QStringLiteral("Нечего искать: в запросе \"%1\" нет ни одного слова").arg(query);
}

std::optional<QList<SearchHit>> Search(Session& s, const QString& query, const SearchFilter& filter, int most) {
  const std::optional<QString> match = SearchMatchExpression(query);
  if (!match) {
    s.dialogs.Message(EmptyQueryText(query));
    return std::nullopt;
  }
  PrepareSearchIndex(s);
  const Store& store = s.OpenStore();
  RefreshNotesIndex(s);
  QVariantList values;
  QString sql = HitsOf(QString(), search_index::kTable, QStringLiteral("''"), *match, filter, values);
  sql += QStringLiteral(" UNION ALL ") +
         HitsOf(QStringLiteral("temp."), search_index::kNotesTable, NotesFileColumn(), *match, filter, values);
  sql += QStringLiteral(" ORDER BY score LIMIT ?");
  values << most;
  QSqlQuery q = store.Run(sql, values);
  QList<SearchHit> hits;
  while (q.next()) hits << HitOfRow(q);
  return hits;
}

QString BracketedSnippet(const QString& snippet) {
  QString text = snippet;
  return text.replace(kMatchStart, u'[').replace(kMatchEnd, u']');
}

}  // namespace zunt
