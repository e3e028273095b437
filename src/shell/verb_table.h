#pragma once
// The verbs of the command line as one table: each row names a verb (and
// its sub-verb), its arguments and flags, whether it reads or writes, what
// it does, and the function that does it. The parser, the usage and the
// manual page are all made from the rows.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <variant>

namespace zunt {

class Console;
class Dialogs;
class Session;
class Workspace;
struct VerbCall;

// A wrong command found in a verb's words: its message (may be empty)
// goes out before the usage, and the exit status is 2.
struct WrongCommand {
  QString message;
};

struct VerbFlag {
  QString name;         // "--overwrite"
  QString value;        // the value's name ("ТЕКСТ"), empty for a switch; one word a value word ("ИГРА РАСА")
  QString description;  // empty when the verb's own line says it all
  bool hidden = false;  // how the program hands a verb over, not offered to the player
};

// A writing verb read from its words: whether a file of a taken name is
// replaced, and the work on a started session.
struct WritingVerb {
  bool overwrite = false;
  std::function<int(Session&, Dialogs&, Console&)> work;
};

// Reading verbs run at once beside a running window; writing verbs are
// read first (throwing WrongCommand), then take the workspace lock or are
// handed over to the window that holds it.
using ReadingFunction = int (*)(const VerbCall&, const Workspace&, Console&);
using WritingFunction = WritingVerb (*)(const VerbCall&);

struct VerbRow {
  QString name;
  QString sub;        // the sub-verb ("new"), or empty
  QString arguments;  // "ИГРА РАСА [ХОД]"; "..." after the last repeats it
  QList<VerbFlag> flags;
  bool readsInput = false;  // takes a text on standard input unless --text gives it
  std::variant<ReadingFunction, WritingFunction> function;
  QString description;
  // Takes a whole mail message, bytes as they are, on standard input unless
  // --message gives it (in base64).
  bool readsMessage = false;
  // Records a message in the game its first argument names and does nothing
  // else: no turns list is read or written, so the turns lists an import
  // left to mend wait for a run that uses them (a mail filter delivering
  // letters does not list every game's folder), and only that game's record
  // is read of the games list (nor a hundred games' records for it).
  bool recordsOnly = false;

  bool Writes() const { return std::holds_alternative<WritingFunction>(function); }
  QString Words() const { return sub.isEmpty() ? name : name + u' ' + sub; }
};

// The rows in the order the usage lists them.
const QList<VerbRow>& VerbTable();

// The verbs, each once, in the table's order.
QStringList VerbNames();

// A verb's words read against its row.
struct VerbCall {
  const VerbRow* row = nullptr;
  QStringList arguments;                      // in order, without the flags
  QList<std::pair<QString, QString>> flags;   // name and value, in order

  bool Has(const QString& flag) const;
  QString Value(const QString& flag) const;  // the last one given; the words of a value of many joined by '\n'

  // Which of these flags was given last; empty when none was.
  QString LastOf(const QStringList& names) const;
};

// rest: the words after the verb (the sub-verb first). Throws WrongCommand.
VerbCall ParseVerb(const QString& verb, const QStringList& rest);

// The flag that gives a verb's input text instead of standard input.
inline const QString kTextFlag = QStringLiteral("--text");
// The flag that gives a verb's mail message, in base64, instead of standard input.
inline const QString kMessageFlag = QStringLiteral("--message");

// A turn number given as an argument; throws WrongCommand.
int TurnArgument(const QString& word);

}  // namespace zunt
