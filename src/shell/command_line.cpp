#include "shell/command_line.h"

#include <QDir>
#include <QFile>
#include <optional>

#include "app/errors.h"
#include "mail/letter_input.h"
#include "shell/console.h"
#include "shell/console_seams.h"
#include "shell/hand_over.h"
#include "shell/lifecycle.h"
#include "shell/program_arguments.h"
#include "shell/start_store_check.h"
#include "shell/verb_help.h"
#include "shell/verb_table.h"
#include "shell/workspace_lock.h"
#include "app/system_clock.h"
#include "app/workspace.h"
#include "commands/session/kept_place.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

int Wrong(const QString& message, Console& c) {
  if (!message.isEmpty()) c.Err(message);
  c.Err(UsageText());
  return 2;
}

// All of standard input as it came (its charset is judged with the text);
// one longer than a letter may be is refused without reading it whole.
QByteArray ReadLetterInput() {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return {};
  // A pipe gives what its writer has written so far: read on to the end.
  QByteArray input;
  while (input.size() <= kLetterSizeLimit) {
    const QByteArray more = in.read(kLetterSizeLimit + 1 - input.size());
    if (more.isEmpty()) return input;
    input += more;
  }
  throw MyInvalid(LetterTooLargeText());
}

// The words without any --text flag and its value (flags stop at "--").
QStringList WithoutTextFlag(QStringList rest, qsizetype from) {
  for (qsizetype i = from; i < rest.size();) {
    if (rest[i] == QLatin1String("--")) break;
    if (rest[i] == kTextFlag) {
      rest.remove(i, qMin<qsizetype>(2, rest.size() - i));
    } else if (rest[i].startsWith(kTextFlag + u'=')) {
      rest.removeAt(i);
    } else {
      ++i;
    }
  }
  return rest;
}

// All of standard input, bytes as they came (a mail message).
QByteArray ReadStandardInputBytes() {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return {};
  return in.readAll();
}

// A writing verb from the command line: on the workspace this copy locks,
// or handed to the window that holds it.
int RunWritingVerb(const ProgramArguments& a, VerbCall call, const Workspace& workspace, Console& c) {
  QStringList rest = a.rest;
  // The text is decoded here, once, from the bytes read (a whole message or
  // plain text), and travels as --text TEXT (put before any "--"), so a
  // window that takes the verb over gets it decoded too.
  if (call.row->readsInput) {
    const QByteArray input = call.Has(kTextFlag) ? call.Value(kTextFlag).toUtf8() : ReadLetterInput();
    const qsizetype at = call.row->sub.isEmpty() ? 0 : 1;
    rest = WithoutTextFlag(rest, at);
    rest.insert(at, LetterInputText(input));
    rest.insert(at, kTextFlag);
    call = ParseVerb(a.verb, rest);
  }
  // A message travels in base64, so that no byte of it changes on the way
  // to a window that takes the verb over.
  if (call.row->readsMessage && !call.Has(kMessageFlag)) {
    rest.insert(0, QString::fromLatin1(ReadStandardInputBytes().toBase64()));
    rest.insert(0, kMessageFlag);
    call = ParseVerb(a.verb, rest);
  }
  const WritingVerb verb = std::get<WritingFunction>(call.row->function)(call);
  CreateProgramFolders(workspace);
  // The window and a verb must not work on the same tables at once: while
  // a window holds the workspace, it does the work.
  WorkspaceLock lock(workspace);
  if (!lock.Acquire()) {
    if (const auto status = HandOver(workspace, a.verb, rest, c)) return *status;
    // No window answers: another command-line run holds it, briefly (a
    // mail server delivering messages at once), so wait; a window started
    // meanwhile takes the verb over.
    std::optional<int> handed;
    const auto windowTookIt = [&] { return (handed = HandOver(workspace, a.verb, rest, c)).has_value(); };
    if (!lock.AcquireWaiting(LockWait(), windowTookIt)) {
      if (handed) return *handed;
      c.Err(WorkspaceBusyText());
      return kWorkspaceBusyStatus;
    }
  }
  // Every write is made under the lock, so only a copy that died holding
  // it can have left half-written files (or, a window, its sockets).
  if (lock.TookOverLeftLock()) {
    RemoveUnfinishedWrites(workspace);
    RemoveLeftSockets(workspace);
  }
  ConsoleDialogs dialogs(c, verb.overwrite);
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  const std::unique_ptr<Session> session = BuildSession(workspace, {dialogs, desktop, clock, locale});
  // The whole store is checked where a dead run may have left damage; else
  // SQLite tells any damage the verb meets (the window checks it later).
  // The games list is filtered as a stored value (trailing blanks cut), so
  // a name with them is looked up among all the games, exactly as given.
  std::optional<QString> onlyGame;
  if (call.row->recordsOnly && !call.arguments.isEmpty() && !call.arguments[0].endsWith(u' ')) onlyGame = call.arguments[0];
  StartSession(*session, StoreCheckAtStart(lock), call.row->recordsOnly ? TurnLists::Untouched : TurnLists::Mend,
               onlyGame);
  // A mail filter runs a verb a letter: each commit is synced, and folding
  // the log at every exit would sync twice more and make the next run start
  // a new log.
  session->store->LeaveLogAtClose();
  session->indexAtCommit = false;
  // One transaction, as a command of the window: a kill or a failure leaves
  // all of the verb's writes to the store or none, and exit 0 only after
  // the commit.
  int status = 1;
  if (!RunCommand(*session, [&] { status = verb.work(*session, dialogs, c); })) status = 1;
  return status;
}

int RunVerb(const ProgramArguments& a, const QString& executableFolder, Console& c) {
  const VerbCall call = ParseVerb(a.verb, a.rest);
  const Workspace workspace(ChooseProgramFolder(a.workspace, executableFolder, QDir::homePath()));
  if (const auto* reading = std::get_if<ReadingFunction>(&call.row->function)) return (*reading)(call, workspace, c);
  return RunWritingVerb(a, call, workspace, c);
}

}  // namespace

int RunHandedOverVerb(Session& session, const QString& verb, const QStringList& rest, Console& c) {
  WritingVerb parsed;
  try {
    const VerbCall call = ParseVerb(verb, rest);
    if (!call.row->Writes()) throw WrongCommand{};
    parsed = std::get<WritingFunction>(call.row->function)(call);
  } catch (const WrongCommand& wrong) {
    return Wrong(wrong.message, c);
  } catch (const ZuntError& e) {
    c.Err(e.text());
    return 1;
  }
  ConsoleDialogs dialogs(c, parsed.overwrite);
  const Session::UsingDialogs use(session, dialogs);
  int status = 1;
  // The player goes on where they were: nothing they are typing is stored
  // or refused by the work, and the lists take what it brought in place.
  const bool done = RunCommand(
      session,
      [&] {
        KeptPlace place(session);
        status = parsed.work(session, dialogs, c);
        place.PutBack();
      },
      false);
  if (!done) status = 1;
  return status;
}

int RunCommandLineFront(const ProgramArguments& a, const QString& executableFolder) {
  StandardConsole c;
  switch (a.mode) {
    case ProgramArguments::Mode::Help: c.Out(UsageText()); return 0;
    case ProgramArguments::Mode::ManPage: c.Out(ManPageVerbs()); return 0;
    case ProgramArguments::Mode::Wrong: return Wrong(a.error, c);
    case ProgramArguments::Mode::Window:
    case ProgramArguments::Mode::Verb: break;
  }
  try {
    return RunVerb(a, executableFolder, c);
  } catch (const WrongCommand& wrong) {
    return Wrong(wrong.message, c);
  } catch (const ZuntError& e) {
    c.Err(e.text());
    return 1;
  } catch (const std::exception& e) {
    c.Err(QString::fromLocal8Bit(e.what()));
    return 1;
  }
}

}  // namespace zunt
