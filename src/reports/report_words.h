#pragma once
// Words of report lines: runs of characters other than tab and space.
#include <QString>
#include <QStringList>
#include <optional>

#include "app/text_routines.h"

namespace zunt {

const CharSet& ReportSeparators();
// Word n (from 1) of the trimmed text, empty when there is none.
QString ReportWord(const QString& text, int n);
// Every word of the text in order: word n is element n - 1. One pass for a
// line whose words are all wanted.
QStringList ReportWords(const QString& text);
// A word that is entirely a signed decimal integer.
std::optional<int> ReportNumber(const QString& word);
// The value of a word's leading digits (0 when it starts with none).
int LeadingNumber(const QString& word);

}  // namespace zunt
