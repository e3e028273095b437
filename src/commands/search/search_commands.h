#pragma once
// Full-text search over the games' texts: the store's index (letters, wall
// and team messages, treaties, race and game information, templates) and
// the notes files, with the hits as the window and the command line list
// them.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "database/search_index.h"

namespace zunt {

class Session;

using SearchKind = search_index::Kind;

// The kind's word in the hit list ("письмо").
QString SearchKindName(SearchKind kind);
// The kinds a word names: the list's word or its English name ("letter"),
// "шаблон"/"template" both templates; nothing for an unknown word.
std::optional<QList<SearchKind>> SearchKindsNamed(const QString& word);
// The words the kind filter offers, in list order, each once.
QStringList SearchKindWords();

struct SearchFilter {
  QString game;             // empty: every game
  QList<SearchKind> kinds;  // empty: every kind
  QDate from, to;           // invalid: open
};

// Marks the matched words in a hit's snippet.
inline constexpr QChar kMatchStart = QChar(0x02);
inline constexpr QChar kMatchEnd = QChar(0x03);

struct SearchHit {
  SearchKind kind = SearchKind::Letter;
  qint64 document = 0;  // the index's rowid (a notes file's own for notes)
  QString game;
  QString races;
  std::optional<int> turn;
  QDate date;
  QString snippet;  // one line, the matches between kMatchStart and kMatchEnd
  QString file;     // a notes file's path
};

// The most hits a search lists: the best ones by rank.
inline constexpr int kSearchHitsShown = 500;
// Beyond this many matches the hits are not ranked (which reads every
// match) but the records stored last come first: a word in most records
// says little about which of them is best.
inline constexpr int kSearchRankedAtMost = 5000;

// Fills the store's index when it is missing or marked (a progress bar
// over the records); on a store opened for reading, a copy of the
// connection's own. Throws StoreError.
void PrepareSearchIndex(Session& session);

struct SearchResult {
  QList<SearchHit> hits;  // the best first, or the latest when not ranked
  int found = 0;          // records that match, listed or not
  bool ranked = true;
};

// The hits of the query, the best "most" of them (-1: all). Nothing, after
// a message, when the query has nothing to look for. Prepares the index
// first.
std::optional<SearchResult> Search(Session& session, const QString& query, const SearchFilter& filter,
                                   int most = kSearchHitsShown);
// "Показаны 500 лучших из 1200 найденных" when not all were listed;
// "Показаны 500 последних записанных из 64882 найденных" when not ranked.
QString MoreFoundText(const SearchResult& result);

// "Нечего искать: ..." for a query without a word.
QString EmptyQueryText(const QString& query);

// The snippet with its matches in brackets ("[мир]"), for the command line.
QString BracketedSnippet(const QString& snippet);

}  // namespace zunt
