/*
 * Builds letters from templates and stores the template file of a race. ComposeLetter puts a
 * header and an end mark around the template, or around the built-in body when the template is
 * empty, and expands the placeholders of all those lines. The password is joined to the first line
 * last of all, so the expansion never sees it.
 */
#include "correspondence/letter_templates.h"

#include "app/file_routines.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "app/workspace.h"

namespace zunt {

QStringList DefaultLetterTemplate() {
  return {QStringLiteral("Привет от расы ###1"),
          QStringLiteral("Здравствуйте, Уважаемый Лидер Расы ###2"),
          QStringLiteral("###A В ответ на Ваше письмо от ###5 [ход=###6]  сообщаю, что"),
          QString(),
          QString(),
          QStringLiteral("До свидания"),
          QStringLiteral("С уважением,  ###1"),
          QString(),
          QStringLiteral("Дата : ###3"),
          QStringLiteral("Ход : ###4")};
}

namespace {

// Replaces the first occurrence only; false when there is none.
bool ReplaceFirst(QString& line, const QString& marker, const QString& value) {
  const qsizetype at = line.indexOf(marker);
  if (at < 0) return false;
  line.replace(at, marker.size(), value);
  return true;
}

}  // namespace

void ExpandPlaceholders(QStringList& lines, const LetterValues& values,
                        const std::optional<AnsweredLetter>& answered) {
  const QString date = answered ? TrimCopy(answered->date) : QString();
  for (QString& line : lines) {
    // Only a line that is exactly "{TEXT}" is emptied; with other text around it the mark stays.
    if (line == QLatin1String("{TEXT}")) line.clear();
    ReplaceFirst(line, QStringLiteral("###1"), values.sender);
    ReplaceFirst(line, QStringLiteral("###2"), values.addressee);
    ReplaceFirst(line, QStringLiteral("###3"), values.now);
    // The order shows when a value holds a marker: with sender "X###4" and turn 5, "###1" becomes
    // "X###4" above and "X5" here.
    ReplaceFirst(line, QStringLiteral("###4"), QString::number(values.turn.value_or(0)));
    if (line.contains(QLatin1String("###A"))) {
      if (answered) {
        ReplaceFirst(line, QStringLiteral("###A"), QString());
        // Taking the marker out of "###A В ответ" leaves a leading space, which this removes.
        Trim(line);
      } else {
        // The whole line goes, with any "###5" and "###6" in it, so a first letter has no
        // half-filled sentence about an answer.
        line.clear();
      }
    }
    // Outside a "###A" line the marker is still replaced, by nothing when no letter is answered.
    ReplaceFirst(line, QStringLiteral("###5"), answered ? date : QString());
    ReplaceFirst(line, QStringLiteral("###6"), answered ? QString::number(answered->turn) : QString());
  }
}

// The values are put in directly, but ComposeLetter expands these lines too. A missing turn is
// left blank here, while "###4" would give 0.
QStringList BuiltInLetterBody(const QString& sender, const QString& now, const std::optional<int>& turn) {
  return {QStringLiteral("Привет от расы : ") + sender,
          QString(),
          QString(),
          QString(),
          QStringLiteral("Пока"),
          QStringLiteral("   С уважением, ") + sender,
          QStringLiteral("   Дата : ") + now + QStringLiteral("   Ход N : ") + (turn ? QString::number(*turn) : QString())};
}

// Game "G1", addressee "B" and password "pw" give "#mail G1 B G1 pw". With an empty password the
// line ends in a space, and ComposeLetter relies on that when it appends the password.
QString LetterHeader(const QString& game, const QString& addressee, const QString& password) {
  return QStringLiteral("#mail ") + game + u' ' + addressee + u' ' + game + u' ' + password;
}

QStringList ComposeLetter(const QStringList& templateLines, const QString& game, const QString& password,
                          const LetterValues& values, const std::optional<AnsweredLetter>& answered) {
  QStringList lines = templateLines;
  if (lines.isEmpty()) lines = BuiltInLetterBody(values.sender, values.now, values.turn);
  // The password goes in after the expansion: one that holds a placeholder
  // ("pa###4ss") stays as typed.
  lines.prepend(LetterHeader(game, values.addressee, QString()));
  lines << QStringLiteral("#end") << QString();
  ExpandPlaceholders(lines, values, answered);
  // The expansion changes lines in place and neither adds nor removes one, so the first is still
  // the header.
  lines.first() += password;
  return lines;
}

QString RaceTemplateFile(const Workspace& ws, const QString& game, const QString& race) {
  const QString sys = Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder);
  return Workspace::Entry(sys, race + QStringLiteral("_Letter.txt"));
}

void SaveRaceTemplateFile(const Workspace& ws, const QString& game, const QString& race,
                          const QStringList& lines) {
  const QString raceFolder = ws.RaceFolder(game, race);
  // The folders are created before the path of the file is looked up and written.
  ForceFolders(Workspace::SubFolder(raceFolder, kOrdersFolder));
  ForceFolders(Workspace::SubFolder(raceFolder, kSysFolder));
  WriteTextLines(RaceTemplateFile(ws, game, race), lines);
}

}  // namespace zunt
