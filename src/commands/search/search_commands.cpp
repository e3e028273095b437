#include "commands/search/search_commands.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "app/text_files.h"
#include "mail/letter_input.h"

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

// " AND ..." of the filter over one table's columns, its values appended
// (the kinds are sought in the index, by NarrowedMatch).
QString FilterClause(const SearchFilter& f, QVariantList& values) {
  QString sql;
  if (!f.game.isEmpty()) {
    sql += QStringLiteral(" AND game = ?");
    values << f.game;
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

// One table's part of the search, its best hits at most (all for -1); file
// is the SQL of a notes file's path. The best are found first, their
// snippets made then: for them alone, and without ranking each again
// (bm25 of a row sought by its rowid costs as much as a scan).
QString HitsOf(const QString& schema, const QString& table, const QString& file, const QString& match,
               const SearchFilter& f, int most, bool ranked, QVariantList& values) {
  const QString columns =
      QStringLiteral("%1.rowid, kind, game, races, turn, date, snippet(%1, -1, char(2), char(3), '…', 16), %2, %3, yo");
  values << match;
  if (most < 0)
    return QStringLiteral("SELECT %1 FROM %2%3 WHERE %3 MATCH ?")
               .arg(columns.arg(table, QStringLiteral("bm25(%1)").arg(table), file), schema, table) +
           FilterClause(f, values);
  // Not ranked: the highest rowids, the records stored last, come first;
  // the index walks them in that order itself and makes snippets for the
  // rows listed alone.
  if (!ranked) {
    QString latest = QStringLiteral("SELECT %1 FROM %2%3 WHERE %3 MATCH ?")
                         .arg(columns.arg(table, QStringLiteral("-%1.rowid").arg(table), file), schema, table);
    latest += FilterClause(f, values) + QStringLiteral(" ORDER BY %1.rowid DESC LIMIT ?").arg(table);
    values << most;
    return QStringLiteral("SELECT * FROM (%1)").arg(latest);
  }
  QString best = QStringLiteral("SELECT rowid AS id, bm25(%1) AS score FROM %2%1 WHERE %1 MATCH ?").arg(table, schema);
  best += FilterClause(f, values) + QStringLiteral(" ORDER BY score LIMIT ?");
  values << most << match;
  return QStringLiteral("SELECT %1 FROM (%2) best CROSS JOIN %3%4 ON %4.rowid = best.id WHERE %4 MATCH ?")
      .arg(columns.arg(table, QStringLiteral("best.score"), file), best, schema, table);
}

// How many records of one table match.
int CountOf(const Store& store, const QString& from, const QString& table, const QString& match, const SearchFilter& f) {
  QVariantList values{match};
  const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 MATCH ?").arg(from, table) + FilterClause(f, values);
  QSqlQuery q = store.Run(sql, values);
  return q.next() ? q.value(0).toInt() : 0;
}

SearchHit HitOfRow(const QSqlQuery& q) {
  SearchHit hit;
  hit.document = q.value(0).toLongLong();
  hit.kind = Kind(q.value(1).toInt());
  hit.game = q.value(2).toString();
  hit.races = q.value(3).toString();
  if (!q.value(4).isNull() && !q.value(4).toString().isEmpty()) hit.turn = q.value(4).toInt();
  hit.date = QDate::fromString(q.value(5).toString(), Qt::ISODate);
  hit.snippet = q.value(6).toString();
  hit.file = q.value(8).toString();
  return hit;
}

// The index holds folded texts: a hit whose record holds "ё" gets its
// snippet's letters from the record (or the notes file) itself.
void GiveYoBack(const Store& store, SearchHit& hit) {
  QStringList originals;
  if (hit.kind == Kind::Notes) {
    QFile file(hit.file);
    if (file.size() <= kLetterSizeLimit && file.open(QIODevice::ReadOnly)) originals << DecodeTextFile(file.readAll());
    originals << QFileInfo(hit.file).fileName();
  } else if (const auto texts = search_index::OriginalTexts(store, hit.document)) {
    originals << texts->second << texts->first;
  }
  // The snippet comes from the body or the title: the first that gives
  // letters back is the one.
  for (const QString& original : originals) {
    const QString snippet = search_index::UnfoldedSnippet(hit.snippet, original, kMatchStart, kMatchEnd);
    if (snippet != hit.snippet) {
      hit.snippet = snippet;
      return;
    }
  }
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
  const bool own = !store.ReadOnly();
  if (search_index::IsFilled(store)) {
    if (!search_index::HasPending(store)) return;
    if (own) {
      Transaction tx(store);
      const bool caughtUp = search_index::CatchUp(store);
      tx.Commit();
      if (caughtUp) return;  // else so many that the index is filled anew, with the progress bar
    }
  }
  // A connection that only reads builds its own copy, once.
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

std::optional<SearchResult> Search(Session& s, const QString& query, const SearchFilter& filter, int most) {
  const std::optional<QString> match = SearchMatchExpression(query);
  if (!match) {
    s.dialogs.Message(EmptyQueryText(query));
    return std::nullopt;
  }
  QList<int> kinds;
  for (const Kind k : filter.kinds) kinds << int(k);
  const QString narrowed = NarrowedMatch(*match, kinds, filter.game);
  PrepareSearchIndex(s);
  const Store& store = s.OpenStore();
  RefreshNotesIndex(s);
  const QString notes = QStringLiteral("temp.") + search_index::kNotesTable;
  // Counting reads no record text; ranking reads every match.
  const int found = CountOf(store, search_index::kTable, search_index::kTable, narrowed, filter) +
                    CountOf(store, notes, search_index::kNotesTable, narrowed, filter);
  SearchResult result;
  result.ranked = most < 0 || found <= kSearchRankedAtMost;
  QVariantList values;
  QString sql =
      HitsOf(QString(), search_index::kTable, QStringLiteral("''"), narrowed, filter, most, result.ranked, values);
  sql += QStringLiteral(" UNION ALL ") + HitsOf(QStringLiteral("temp."), search_index::kNotesTable, NotesFileColumn(),
                                                narrowed, filter, most, result.ranked, values);
  sql += QStringLiteral(" ORDER BY 8 LIMIT ?");
  values << most;
  QSqlQuery q = store.Run(sql, values);
  while (q.next()) {
    result.hits << HitOfRow(q);
    if (q.value(9).toInt() == 1) GiveYoBack(store, result.hits.last());
    result.hits.last().snippet = result.hits.last().snippet.simplified();
  }
  result.found = std::max(found, int(result.hits.size()));
  return result;
}

QString MoreFoundText(const SearchResult& result) {
  return (result.ranked ? QStringLiteral("Показаны %1 лучших из %2 найденных")
                        : QStringLiteral("Показаны %1 последних записанных из %2 найденных"))
      .arg(result.hits.size())
      .arg(result.found);
}

QString BracketedSnippet(const QString& snippet) {
  QString text = snippet;
  return text.replace(kMatchStart, u'[').replace(kMatchEnd, u']');
}

}  // namespace zunt
