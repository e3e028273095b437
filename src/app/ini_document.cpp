/*
 * Splits INI text into lines and their line ends, edits single lines and joins them again. Text
 * goes in through Parse and comes out through Serialize; between the two, lookups find a section's
 * range first and then a key inside it. The lists lines_ and ends_ run in parallel, so an
 * insertion or removal must change both at the same index. Ranges are plain indexes and go stale
 * once a line is inserted or removed.
 */
#include "app/ini_document.h"

#include "app/text_routines.h"

namespace zunt {
namespace {

QString TrimBlanks(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && (s.at(a) == u' ' || s.at(a) == u'\t')) ++a;
  while (b > a && (s.at(b - 1) == u' ' || s.at(b - 1) == u'\t')) --b;
  return s.mid(a, b - a);
}

// Text after the bracket is ignored: "[ Main ] x" gives "Main". A line with no closing bracket is
// no header and so stays part of the section above it.
std::optional<QString> SectionOf(const QString& line) {
  const QString t = TrimBlanks(line);
  if (!t.startsWith(u'[')) return std::nullopt;
  const qsizetype close = t.indexOf(u']');
  if (close < 0) return std::nullopt;
  return TrimBlanks(t.mid(1, close - 1));
}

bool IsComment(const QString& line) { return TrimBlanks(line).startsWith(u';'); }

// The key of a "key=value" line, if the line is one.
std::optional<QString> KeyOf(const QString& line) {
  // Without this test "; a=1" would count as a line with the key "; a".
  if (IsComment(line)) return std::nullopt;
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return std::nullopt;
  return TrimBlanks(line.left(eq));
}

}  // namespace

IniDocument IniDocument::Parse(const QString& text) {
  IniDocument doc;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    // CR LF is taken as one end; counted as two, it would add an empty line after each real one.
    const qsizetype endSize = c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n' ? 2 : 1;
    doc.lines_.append(text.mid(start, i - start));
    doc.ends_.append(text.mid(i, endSize));
    i += endSize - 1;
    start = i + 1;
  }
  // Only text after the last line end makes another line: "a\r\nb" gives two lines, "a\r\n" gives
  // one, and empty text none.
  if (start < n) {
    doc.lines_.append(text.mid(start));
    doc.ends_.append(QString());
  }
  return doc;
}

QString IniDocument::Serialize() const {
  QString text;
  for (qsizetype i = 0; i < lines_.size(); ++i) text += lines_.at(i) + ends_.at(i);
  return text;
}

QString IniDocument::NewLineEnd(qsizetype at) const {
  if (at > 0 && !ends_.at(at - 1).isEmpty()) return ends_.at(at - 1);
  for (const QString& end : ends_)
    if (!end.isEmpty()) return end;
  return QStringLiteral("\r\n");
}

void IniDocument::Insert(qsizetype at, const QString& line) {
  // Fetched before the last line's end is filled in below, so both lines get the same one.
  const QString end = NewLineEnd(at);
  // A line put after a last line without an end gives that line one.
  if (at == lines_.size() && at > 0 && ends_.last().isEmpty()) ends_.last() = end;
  lines_.insert(at, line);
  ends_.insert(at, end);
}

void IniDocument::Remove(qsizetype at, qsizetype count) {
  // A file that ended without a line end still does.
  const bool openEnd = at + count == lines_.size() && ends_.last().isEmpty();
  lines_.remove(at, count);
  ends_.remove(at, count);
  if (openEnd && !ends_.isEmpty()) ends_.last().clear();
}

// When a section occurs twice the first one is found, and its range stops at the next header of
// whatever name.
std::optional<IniDocument::Range> IniDocument::FindSection(const QString& section) const {
  const QString wanted = TrimBlanks(section);
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_.at(i));
    if (!name || !SameUpper(*name, wanted)) continue;
    qsizetype end = i + 1;
    while (end < lines_.size() && !SectionOf(lines_.at(end))) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<qsizetype> IniDocument::FindKey(const Range& range, const QString& key) const {
  const QString wanted = TrimBlanks(key);
  for (qsizetype i = range.header + 1; i < range.end; ++i) {
    const auto name = KeyOf(lines_.at(i));
    if (name && SameUpper(*name, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  const QString& text = lines_.at(*line);
  // FindKey has made sure of the '='. The first one splits the line, so "a=b=c" gives "b=c", with
  // any blanks kept.
  return text.mid(text.indexOf(u'=') + 1);
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  const auto range = FindSection(section);
  if (!range) {
    // A blank line sets the new section off, unless the file is empty or already ends in one.
    if (!lines_.isEmpty() && !TrimBlanks(lines_.last()).isEmpty()) Insert(lines_.size(), QString());
    Insert(lines_.size(), u'[' + TrimBlanks(section) + u']');
    Insert(lines_.size(), TrimBlanks(key) + u'=' + value);
    return;
  }
  if (const auto line = FindKey(*range, key)) {
    QString& text = lines_[*line];
    // The key keeps its spelling and blanks: "Key = 1" set to 2 becomes "Key =2".
    text = text.left(text.indexOf(u'=') + 1) + value;
    return;
  }
  // A new key goes after the last non-blank line of its section.
  qsizetype at = range->end;
  while (at > range->header + 1 && TrimBlanks(lines_.at(at - 1)).isEmpty()) --at;
  Insert(at, TrimBlanks(key) + u'=' + value);
}

bool IniDocument::EraseSection(const QString& section) {
  bool erased = false;
  // Repeated sections of one name all go. The search starts anew each round because Remove shifts
  // the indexes.
  while (const auto range = FindSection(section)) {
    Remove(range->header, range->end - range->header);
    erased = true;
  }
  return erased;
}

bool IniDocument::EraseKey(const QString& section, const QString& key) {
  const auto range = FindSection(section);
  if (!range) return false;
  const auto line = FindKey(*range, key);
  if (!line) return false;
  Remove(*line, 1);
  return true;
}

// Names come in file order with their own spelling, and a repeated section is listed each time.
QStringList IniDocument::SectionNames() const {
  QStringList names;
  for (const QString& line : lines_)
    if (const auto name = SectionOf(line)) names.append(*name);
  return names;
}

}  // namespace zunt
