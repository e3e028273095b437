#pragma once
// Letter templates: the default template and the race-template file.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

class Workspace;

// The ten lines a new game receives as its letter template.
QStringList DefaultLetterTemplate();

// What the placeholders of a composed letter stand for.
struct LetterValues {
  QString sender;     // ###1: YourRace
  QString addressee;  // ###2: the correspondent
  QString now;        // ###3: the present date and time
  std::optional<int> turn;  // ###4: the game's turn (0 when it has none)
};
// The letter answered by a reply: its turn (###6) and date (###5).
struct AnsweredLetter {
  int turn = 0;
  QString date;
};

// Expands the placeholders of every line in place, each at its first
// occurrence in a line, in the fixed order of the steps: a value put in by
// an earlier step is itself subject to the later ones. Without an answered
// letter a "###A" line becomes empty; with one the marker goes and the line
// is trimmed.
void ExpandPlaceholders(QStringList& lines, const LetterValues& values,
                        const std::optional<AnsweredLetter>& answered);

// The body of a letter when no template applies.
// The turn is written empty when the game has none.
QStringList BuiltInLetterBody(const QString& sender, const QString& now, const std::optional<int>& turn);

// "#mail " game addressee game password: the first line of a composed letter.
QString LetterHeader(const QString& game, const QString& addressee, const QString& password);

// A whole letter: the template (or the built-in body when it is empty)
// between the header and "#end" with an empty line, then expanded; the
// header's password is not.
QStringList ComposeLetter(const QStringList& templateLines, const QString& game, const QString& password,
                          const LetterValues& values, const std::optional<AnsweredLetter>& answered);

// race + "_Letter.txt" in "!!SYS" of the race folder.
QString RaceTemplateFile(const Workspace& workspace, const QString& game, const QString& race);
// Writes the race-template file, creating the game folder and the race's
// "!!ORD" and "!!SYS" folders. Throws FileError or MyInvalid (bad names).
void SaveRaceTemplateFile(const Workspace& workspace, const QString& game, const QString& race,
                          const QStringList& lines);

}  // namespace zunt
