#include "database/search_match.h"

#include <QStringList>

#include "database/search_index.h"

namespace zunt {
namespace {

// A term FTS5 would find tokens in: without a letter or a digit the
// tokenizer makes nothing of it.
bool HasToken(const QString& text) {
  for (const QChar c : text)
    if (c.isLetterOrNumber()) return true;
  return false;
}

// One FTS5 string: inside double quotes every character is text, a quote
// written twice.
QString Quoted(QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

}  // namespace

std::optional<QString> SearchMatchExpression(const QString& query) {
  const QString text = search_index::FoldText(query);
  QStringList terms;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    if (text[i].isSpace()) {
      ++i;
      continue;
    }
    QString term;
    if (text[i] == u'"') {
      // A phrase runs to the next quote, or to the end when none closes it.
      const qsizetype close = text.indexOf(u'"', i + 1);
      const qsizetype end = close < 0 ? n : close;
      term = text.mid(i + 1, end - i - 1);
      i = close < 0 ? n : close + 1;
    } else {
      const qsizetype start = i;
      while (i < n && !text[i].isSpace() && text[i] != u'"') ++i;
      term = text.mid(start, i - start);
    }
    // A prefix: "*" right after the word or the closing quote.
    bool prefix = false;
    if (i < n && text[i] == u'*') {
      prefix = true;
      while (i < n && text[i] == u'*') ++i;
    }
    while (term.endsWith(u'*')) {
      prefix = true;
      term.chop(1);
    }
    if (!HasToken(term)) continue;
    terms << Quoted(term.simplified()) + (prefix ? QStringLiteral("*") : QString());
  }
  if (terms.isEmpty()) return std::nullopt;
  return terms.join(u' ');
}

QString NarrowedMatch(const QString& match, const QList<int>& kinds, const QString& game) {
  QString narrowed = QStringLiteral("{title body} : (%1)").arg(match);
  if (!kinds.isEmpty()) {
    QStringList numbers;
    for (const int kind : kinds) numbers << Quoted(QString::number(kind));
    narrowed += QStringLiteral(" AND kind : (%1)").arg(numbers.join(QStringLiteral(" OR ")));
  }
  if (HasToken(game)) narrowed += QStringLiteral(" AND game : ") + Quoted(game);
  return narrowed;
}

}  // namespace zunt
