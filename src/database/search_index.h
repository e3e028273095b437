#pragma once
// The full-text index of the store's texts: letters, wall and team messages,
// treaties, race and game information and the letter templates, one FTS5
// table of folded copies. Triggers on the tables note every row written, in
// the write's own transaction, whichever connection or program makes it;
// the index takes the noted rows in before a search (CatchUp). Notes files
// live outside the store and are indexed per connection (commands/search).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace zunt {

class Store;
class StoredLayout;

namespace search_index {

// The kind of an indexed text. A document's rowid is its record's rowid
// times kKindSlots plus its kind, so a changed row's documents are found
// without a lookup.
enum class Kind {
  Letter = 0,
  Wall = 1,
  Team = 2,
  Treaty = 3,
  RaceInfo = 4,
  GameInfo = 5,
  GameTemplate = 6,
  RaceTemplate = 7,
  Notes = 8,  // not in the store's index: files, indexed per connection
};
inline constexpr int kKindSlots = 8;

inline const QString kTable = QStringLiteral("search_index");
inline const QString kNotesTable = QStringLiteral("search_notes");

// The index: the texts (title, body), the kind and the game, indexed; the
// other columns are only kept.
// "unicode61 remove_diacritics 2" folds the case of Cyrillic and Latin
// letters and their accents, but not "ё" to "е": the program folds that
// on both sides (FoldText and the SQL that fills the index).
QString CreateTableStatement(const QString& schema, const QString& table);

// "ё" → "е", "Ё" → "Е": one character for one, so offsets stay.
QString FoldText(const QString& text);

// Creates the index, its state and its triggers where missing, and anew
// where made by another version of the program. A store made now has
// nothing to index yet; one that had no index yet (or lost it, or had one of
// another layout) is marked to be filled at its first search. Runs inside Store::Open's
// transaction; layout is what the store holds, kept up to date.
void Create(const Store& store, StoredLayout& layout, bool newStore);

// True when the store's index holds every record in this program's layout
// (a store opened for reading may have none at all, or an older one).
bool IsFilled(const Store& store);
// The index is to be filled anew at the next search (rowids may have moved
// under a VACUUM; a recovered file's index is not trusted).
void MarkForRebuild(const Store& store);

// Whether rows were written since the index last took them in.
bool HasPending(const Store& store);
// The most rows CatchUp takes in: more (tables taken over from the old
// program's files) are for Fill, with its progress bar.
inline constexpr int kCatchUpAtMost = 2000;
// Brings the store's own index up to date with the rows written since it
// was filled or last caught up, when they are at most kCatchUpAtMost: true
// then, false (nothing done) when more wait. The caller holds the
// transaction. Throws StoreError.
bool CatchUp(const Store& store);

// Records to index in the store, for a progress bar's total.
int CountRecords(const Store& store);
// Fills the index of the schema ("main", or "temp" for a reading
// connection's own copy) anew from the tables, telling the records done.
// The caller holds the transaction. Throws StoreError.
void Fill(const Store& store, const QString& schema, const std::function<void(int done)>& progress);

// The original title and body of a document of the store's index.
std::optional<std::pair<QString, QString>> OriginalTexts(const Store& store, qint64 document);
// A snippet of a folded text with the original's letters ("ё") back, the
// match marks where they were; as it was when the original does not hold it.
QString UnfoldedSnippet(const QString& snippet, const QString& original, QChar start, QChar end);

}  // namespace search_index
}  // namespace zunt
