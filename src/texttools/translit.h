#pragma once
// Rewrites Russian letters in Latin ones, by the program's own letter table.
#include <QString>

namespace zunt {

QString TranslitWord(const QString& word);
// Words are split at spaces only; runs of spaces shrink to one and the ends
// lose theirs, tabs stay inside the words.
QString TranslitLine(const QString& line);

}  // namespace zunt
