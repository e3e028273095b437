#pragma once
// The player's query as an FTS5 MATCH expression that cannot be a syntax
// error: words and "quoted phrases", each optionally ending in "*" for a
// prefix, all of them required; every other character is text, quoted.
#include <QString>
#include <optional>

namespace zunt {

// Nothing when the query holds no letter or digit to look for. The text is
// folded ("ё" → "е") as the index is.
std::optional<QString> SearchMatchExpression(const QString& query);

}  // namespace zunt
