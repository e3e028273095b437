/*
 * Renders the verb table twice, as plain usage text in two columns and as troff entries for the
 * manual page. Both walk VerbTable in its own order and share VerbSynopsis and WritingVerbs, so a
 * row added to the table shows up in both without a change here. The plain path wraps and pads by
 * character count; the troff path escapes text first and adds its own markup afterwards, an order
 * that must hold or the markup would be printed as text.
 */
#include "shell/verb_help.h"

#include "shell/verb_table.h"

namespace zunt {
namespace {

constexpr qsizetype kUsageIndent = 15;        // under "zunt" after "Использование: "
constexpr qsizetype kDescriptionColumn = 54;  // where a verb's description starts
constexpr qsizetype kWidth = 118;

// The words of text in lines that fit in width once indent is put before
// each.
QStringList Wrapped(const QString& text, qsizetype indent, qsizetype width) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    // The 1 is the space before the word. With indent 54 and width 118 a line holds at most 64
    // characters; a longer single word is not cut but gets a line to itself.
    if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
      lines << line;
      line.clear();
    }
    line += line.isEmpty() ? word : u' ' + word;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

// The entries of a verb after its synopsis: its description, then each
// described flag.
QStringList Entries(const VerbRow& row) {
  QStringList entries{row.description};
  for (const VerbFlag& flag : row.flags)
    if (!flag.description.isEmpty() && !flag.hidden) entries << flag.name + QStringLiteral(": ") + flag.description;
  return entries;
}

// Puts the first description line beside the synopsis when there is room. After the indent of 15,
// a synopsis of up to 38 characters ends at 53 and leaves at least one space before column 54; one
// of 39 or more stands on its own line and the descriptions start below it.
void AddDescribed(QStringList& lines, const QString& synopsis, const QStringList& entries) {
  const QString pad(kDescriptionColumn, u' ');
  QString first = QString(kUsageIndent, u' ') + synopsis;
  bool firstFree = first.size() < kDescriptionColumn;
  if (!firstFree) lines << first;
  for (const QString& entry : entries) {
    for (const QString& part : Wrapped(entry, kDescriptionColumn, kWidth)) {
      if (firstFree) {
        lines << first.leftJustified(kDescriptionColumn, u' ') + part;
        firstFree = false;
      } else {
        lines << pad + part;
      }
    }
  }
}

// "import, order new, ... и export": a verb all of whose rows write by its
// name alone.
QStringList WritingVerbs() {
  QStringList words;
  for (const QString& name : VerbNames()) {
    QStringList writing;
    bool all = true;
    for (const VerbRow& row : VerbTable()) {
      if (row.name != name) continue;
      if (row.Writes()) writing << row.Words();
      // One reading row is enough to have the verb listed by its writing rows: "order list" reads,
      // so "order new" is named in full, while "letter", whose rows all write, appears as one
      // word.
      all = all && row.Writes();
    }
    words << (all ? QStringList{name} : writing);
  }
  return words;
}

// No words give an empty string, one is returned as it is, and three become "a, b и c".
QString Listed(const QStringList& words) {
  return words.size() < 2 ? words.join(QString()) : words.mid(0, words.size() - 1).join(QStringLiteral(", ")) +
                                                        QStringLiteral(" и ") + words.last();
}

// Text for the manual page: its hyphens minus signs, its backslashes
// printed.
QString Troff(QString text) {
  // Backslashes go first; the other way round, the backslash just put before each hyphen would be
  // escaped too.
  return text.replace(u'\\', QStringLiteral("\\e")).replace(u'-', QStringLiteral("\\-"));
}

// A line of text, never read as a request.
QString TroffLine(const QString& text) {
  const QString line = Troff(text);
  // troff takes a dot or apostrophe at the start of a line for a request. The zero-width \& is put
  // in front after escaping, so its own backslash survives.
  return line.startsWith(u'.') || line.startsWith(u'\'') ? QStringLiteral("\\&") + line : line;
}

// The synopsis marked up: the verb and flags bold, the arguments italic.
QString TroffSynopsis(const VerbRow& row) {
  QStringList marked;
  for (const QString& word : VerbSynopsis(row).split(u' ').mid(1)) {
    // Peels brackets and repeat dots off the word so that only its core gets a font: "[ФАЙЛ...]"
    // splits into "[", "ФАЙЛ" and "...]". A flag with a value arrives as two words, "[--race" and
    // "РАСА]", each peeled on its own side.
    qsizetype open = 0, close = word.size();
    while (open < close && word[open] == u'[') ++open;
    while (close > open && (word[close - 1] == u']' || word[close - 1] == u'.')) --close;
    const QString core = word.mid(open, close - open);
    const bool bold = core.startsWith(QLatin1String("--")) || core == row.name || core == row.sub;
    const QString font = core == QLatin1String("<") ? QString() : bold ? QStringLiteral("\\fB") : QStringLiteral("\\fI");
    marked << Troff(word.left(open)) + font + Troff(core) + (font.isEmpty() ? QString() : QStringLiteral("\\fR")) +
                  Troff(word.mid(close));
  }
  return marked.join(u' ');
}

QString Sentence(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text.endsWith(u'.') ? text : text + u'.';
}

}  // namespace

QString VerbSynopsis(const VerbRow& row) {
  QString synopsis = QStringLiteral("zunt ") + row.Words();
  if (!row.arguments.isEmpty()) synopsis += u' ' + row.arguments;
  for (const VerbFlag& flag : row.flags)
    if (!flag.hidden)
      synopsis += QStringLiteral(" [") + flag.name + (flag.value.isEmpty() ? QString() : u' ' + flag.value) + u']';
  if (row.readsInput || row.readsMessage) synopsis += QStringLiteral(" < ФАЙЛ");
  return synopsis;
}

QString UsageText() {
  QStringList lines;
  AddDescribed(lines, QStringLiteral("zunt [--workspace КАТАЛОГ]"), {QStringLiteral("окно программы")});
  AddDescribed(lines, QStringLiteral("zunt --quit-when-idle"), {QStringLiteral("окно закрывается, как только запустится")});
  AddDescribed(lines, QStringLiteral("zunt ФАЙЛ..."),
               {QStringLiteral("файлы (отчеты, письма, архивы) копируются в \"!!Import\" и импортируются в окне "
                               "программы")});
  for (const VerbRow& row : VerbTable()) AddDescribed(lines, VerbSynopsis(row), Entries(row));
  // The first line begins with 15 spaces of indent, and the label is also 15 characters long, so
  // the description column does not move. This needs the first entry added above to stay first.
  lines[0].replace(0, kUsageIndent, QStringLiteral("Использование: "));
  // The verb list is filled in before wrapping, so the breaks are measured on the final text.
  lines << Wrapped(QStringLiteral("--workspace КАТАЛОГ можно указать до или после команды. Пока с каталогом работает "
                                  "окно программы, %1 выполняет окно.")
                       .arg(Listed(WritingVerbs())),
                   0, kWidth);
  lines << QStringLiteral("Коды выхода: 0 - все сделано; 1 - ошибка или отказ; 2 - неверная команда;")
        << QStringLiteral("             75 - рабочий каталог занят другой копией программы.");
  return lines.join(u'\n');
}

QString ManPageVerbs() {
  QStringList lines;
  for (const VerbRow& row : VerbTable()) {
    lines << QStringLiteral(".TP") << TroffSynopsis(row) << TroffLine(Sentence(row.description));
    bool described = false;
    for (const VerbFlag& flag : row.flags) {
      if (flag.description.isEmpty() || flag.hidden) continue;
      // The indented block is opened at the first flag that has something to say and closed only
      // if opened, so a verb without described flags leaves no empty block.
      if (!described) lines << QStringLiteral(".RS");
      described = true;
      lines << QStringLiteral(".TP") << QStringLiteral(".B ") + Troff(flag.name) << TroffLine(Sentence(flag.description));
    }
    if (described) lines << QStringLiteral(".RE");
  }
  QStringList writing;
  for (const QString& words : WritingVerbs()) writing << QStringLiteral("\\fB") + Troff(words) + QStringLiteral("\\fR");
  lines << QStringLiteral(".PP")
        << QStringLiteral("Пока с рабочим каталогом работает окно, команды, которые пишут (%1), выполняет окно.")
               .arg(Listed(writing));
  return lines.join(u'\n') + u'\n';
}

}  // namespace zunt
