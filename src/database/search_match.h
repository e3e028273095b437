#pragma once
// The player's query as an FTS5 MATCH expression that cannot be a syntax
// error: words and "quoted phrases", each optionally ending in "*" for a
// prefix, all of them required; every other character is text, quoted.
#include <QList>
#include <QString>
#include <optional>

namespace zunt {

// Nothing when the query holds no letter or digit to look for. The text is
// folded ("ё" → "е") as the index is.
std::optional<QString> SearchMatchExpression(const QString& query);

// The expression sought in the texts alone, narrowed in the index to the
// kinds (numbers of search_index::Kind; none: every kind) and to records
// whose game holds the words of the game's name (the exact name is compared
// by the query itself).
QString NarrowedMatch(const QString& match, const QList<int>& kinds, const QString& game);

}  // namespace zunt
