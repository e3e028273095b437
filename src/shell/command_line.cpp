#include "shell/command_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/console.h"
#include "shell/console_seams.h"
#include "shell/hand_over.h"
#include "shell/lifecycle.h"
#include "shell/program_arguments.h"
#include "shell/workspace_lock.h"
#include "app/system_clock.h"
#include "app/workspace.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/message_commands.h"
#include "commands/correspondence/treaty_commands.h"
#include "database/fields.h"
#include "commands/session/session.h"
#include "app/program_options.h"
#include "app/settings_access.h"
#include "commands/schedule/coming_turns.h"
#include "commands/schedule/reminder_commands.h"
#include "schedule/reminder_files.h"
#include "commands/orders/join_commands.h"
#include "commands/orders/order_commands.h"
#include "commands/reports/import_buffer.h"
#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "commands/reports/report_import.h"
#include "reports/status_table.h"

namespace zunt {
namespace {

int Wrong(Console& c) {
  c.Err(UsageText());
  return 2;
}

// Whether the workspace's settings say reports may begin with a bulletin
// block; a workspace not made yet says no.
bool BulletinSetting(const ProgramArguments& a, const QString& executableFolder) {
  const Workspace ws(ChooseProgramFolder(a.workspace, executableFolder, QDir::homePath()));
  const QString ini = ws.ProgramSettingsFile();
  return QFileInfo(ini).isFile() && Read(ini, settings::kSkipBulletins);
}

const QString kSkipBulletinsFlag = QStringLiteral("--skip-bulletins");

int Identify(QStringList files, bool skipBulletins, Console& c) {
  if (files.removeAll(kSkipBulletinsFlag) > 0) skipBulletins = true;
  if (files.isEmpty()) return Wrong(c);
  int status = 0;
  for (const QString& file : files) {
    ReportLine line;
    if (!IdentifyReportFile(file, line, skipBulletins)) {
      c.Err(QStringLiteral("Не удается прочитать отчет : \"%1\"").arg(file));
      status = 1;
    }
    c.Out(QStringList{file, line.race, line.game, QString::number(line.turn), line.fullDate, line.shortDate,
                      PlainFiledName(file, line.race, line.turn)}
              .join(u'\t'));
  }
  return status;
}

// The report of a one-file verb, or nothing after the message.
bool OneReport(const QStringList& files, Console& c) {
  if (QFileInfo(files[0]).isFile()) return true;
  c.Err(QStringLiteral("Файл не найден : \"%1\"").arg(files[0]));
  return false;
}

int Header(const QStringList& files, bool skipBulletins, Console& c) {
  if (files.size() != 1) return Wrong(c);
  if (!OneReport(files, c)) return 1;
  GalaxyReport report;
  report.skipBulletins = skipBulletins;
  const bool valid = report.LoadReport(files[0]);
  const QList<QPair<QString, QString>> properties{
      {QStringLiteral("FileNameReport"), report.FileNameReport()},
      {QStringLiteral("GameName"), report.GameName()},
      {QStringLiteral("RaceOwner"), report.RaceOwner()},
      {QStringLiteral("ItsFullReport"), report.ItsFullReport() ? QStringLiteral("true") : QStringLiteral("false")},
      {QStringLiteral("NumTurn"), QString::number(report.NumTurn())},
      {QStringLiteral("SizeMap"), QString::number(report.SizeMap())},
      {QStringLiteral("Races"), QString::number(report.Races())},
      {QStringLiteral("Planets"), QString::number(report.Planets())},
      {QStringLiteral("VersionRep"), report.VersionRep()},
      {QStringLiteral("DateRep"), report.DateRep()}};
  for (const auto& [name, value] : properties) c.Out(name + u'\t' + value);
  return valid ? 0 : 1;
}

int Players(const QStringList& files, bool skipBulletins, Console& c) {
  if (files.size() != 1) return Wrong(c);
  if (!OneReport(files, c)) return 1;
  GalaxyReport report;
  report.skipBulletins = skipBulletins;
  report.LoadReport(files[0]);
  StatusTable table;
  table.SetReport(&report);
  const int rows = table.ReadStatusTable();
  for (int r = 1; r <= rows; ++r) {
    QStringList cells;
    for (int col = 0; col < StatusTable::kColumns; ++col) cells << table.Cell(col, r);
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    c.Out(cells.join(u'\t'));
  }
  c.Out(QStringLiteral("RacesL\t") + QString::number(table.RacesL()));
  c.Out(QStringLiteral("SumPop\t") + QString::number(table.SumPop(), 'f', 2));
  return rows > 0 ? 0 : 1;
}

QString OutcomeWord(ImportedFile::Outcome outcome) {
  using O = ImportedFile::Outcome;
  switch (outcome) {
    case O::Filed: return QStringLiteral("filed");
    case O::NotReadable: return QStringLiteral("unreadable");
    case O::UnknownGame: return QStringLiteral("unknown-game");
    case O::BadName: return QStringLiteral("bad-name");
    case O::Declined: return QStringLiteral("kept-existing");
    case O::CopyFailed: return QStringLiteral("copy-failed");
    case O::NotRemoved: return QStringLiteral("not-removed");
    case O::NotReached: return QStringLiteral("not-reached");
    case O::WriteFailed: return QStringLiteral("write-failed");
  }
  return {};
}

struct ImportFlags {
  bool overwrite = false;
  bool createGames = false;  // a report's unknown game made, and its race list read
  bool skipBulletins = false;
};

// The flags of the import; nothing after the usage.
std::optional<ImportFlags> ImportFlagsOf(const QStringList& rest, Console& c) {
  ImportFlags flags;
  for (const QString& w : rest) {
    if (w == QLatin1String("--overwrite")) {
      flags.overwrite = true;
    } else if (w == QLatin1String("--skip")) {
      flags.overwrite = false;
    } else if (w == QLatin1String("--create-games")) {
      flags.createGames = true;
    } else if (w == kSkipBulletinsFlag) {
      flags.skipBulletins = true;
    } else {
      c.Err(QStringLiteral("Неизвестный параметр : ") + w);
      Wrong(c);
      return std::nullopt;
    }
  }
  return flags;
}

// The import on a started session whose questions are answered by the flags.
int ImportOn(Session& session, Dialogs& dialogs, const ImportFlags& flags, Console& c) {
  ImportBuffer buffer(session);
  bool unpacked = false;
  ImportQuestions questions = ConsoleImportQuestions(dialogs, flags.overwrite, flags.createGames);
  questions.skipBulletins = flags.skipBulletins;
  const ImportResult result = ImportReports(
      session,
      [&](const QString&) {
        if (!unpacked) buffer.Unpack(false);
        unpacked = true;
        return true;
      },
      questions);
  // One line a file: the first column names it, so a message's own line
  // naming the file is left out.
  for (const ImportedFile& f : result.files)
    c.Out(QStringList{f.file, OutcomeWord(f.outcome), f.detail.section(u'\n', 0, 0)}.join(u'\t'));
  const int filed = result.Filed();
  c.Out(QStringLiteral("Разложено отчетов: %1, оставлено в \"!!Import\": %2").arg(filed).arg(result.files.size() - filed));
  return result.failed ? 1 : 0;
}

// A turn number given on the command line; nothing after the usage.
std::optional<int> TurnArgument(const QString& word, Console& c) {
  bool ok = false;
  const int turn = word.toInt(&ok);
  if (ok && turn >= 0) return turn;
  c.Err(QStringLiteral("Неверный номер хода : ") + word);
  Wrong(c);
  return std::nullopt;
}

// A writing verb, read from its arguments: whether a file of a taken name
// is replaced, and the work to do on a started session.
struct WritingVerb {
  bool overwrite = false;
  std::function<int(Session&, Dialogs&, Console&)> work;
};

std::optional<WritingVerb> ParseWritingVerb(const QString& verb, const QStringList& rest, Console& c) {
  if (verb == QLatin1String("import")) {
    const auto flags = ImportFlagsOf(rest, c);
    if (!flags) return std::nullopt;
    return WritingVerb{flags->overwrite, [flags = *flags](Session& s, Dialogs& d, Console& out) {
                         return ImportOn(s, d, flags, out);
                       }};
  }
  if (verb == QLatin1String("order") && rest.value(0) == QLatin1String("new")) {
    QStringList words = rest.mid(1);
    const bool query = words.removeAll(QStringLiteral("--query")) > 0;
    if (words.size() != 3) {
      Wrong(c);
      return std::nullopt;
    }
    const auto turn = TurnArgument(words[2], c);
    if (!turn) return std::nullopt;
    const OrderSkeleton skeleton = query ? OrderSkeleton::Query : OrderSkeleton::Empty;
    return WritingVerb{false, [words, turn = *turn, skeleton](Session& s, Dialogs&, Console& out) {
                         const auto path = NewOrderFor(s, words[0], words[1], turn, skeleton);
                         if (!path) return 1;
                         out.Out(*path);
                         return 0;
                       }};
  }
  if (verb == QLatin1String("letter")) {
    const QString what = rest.value(0);
    QStringList words = rest.mid(1);
    // The text of an incoming letter travels as "--text" TEXT, read from
    // standard input before the verb is carried out here or handed over.
    QString text;
    if (const qsizetype at = words.indexOf(QStringLiteral("--text")); at >= 0 && at + 1 < words.size()) {
      text = words[at + 1];
      words.remove(at, 2);
    }
    if (what == QLatin1String("incoming") && words.size() == 2) {
      return WritingVerb{false, [words, text](Session& s, Dialogs&, Console& out) {
                           const auto number = RecordIncomingLetterFor(s, words[0], words[1], text);
                           if (!number) return 1;
                           out.Out(QString::number(*number));
                           return 0;
                         }};
    }
    std::optional<int> replyTo;
    if (what == QLatin1String("reply") && words.size() == 3) {
      bool ok = false;
      replyTo = words[2].toInt(&ok);
      if (!ok || *replyTo < 1) {
        c.Err(QStringLiteral("Неверный номер письма : ") + words[2]);
        Wrong(c);
        return std::nullopt;
      }
      words.removeLast();
    }
    if ((what == QLatin1String("new") || replyTo) && words.size() == 2) {
      return WritingVerb{false, [words, replyTo](Session& s, Dialogs&, Console& out) {
                           const auto lines = ComposeLetterFor(s, words[0], words[1], replyTo);
                           if (!lines) return 1;
                           for (const QString& line : *lines) out.Out(line);
                           return 0;
                         }};
    }
  }
  if (verb == QLatin1String("wall") || verb == QLatin1String("team")) {
    const Channel channel = verb == QLatin1String("wall") ? Channel::Wall : Channel::Team;
    QStringList words = rest.mid(1);
    QString text;
    if (const qsizetype at = words.indexOf(QStringLiteral("--text")); at >= 0 && at + 1 < words.size()) {
      text = words[at + 1];
      words.remove(at, 2);
    }
    if (rest.value(0) == QLatin1String("incoming") && words.size() == 2) {
      return WritingVerb{false, [channel, words, text](Session& s, Dialogs&, Console& out) {
                           const auto number = RecordIncomingMessageFor(s, channel, words[0], words[1], text);
                           if (!number) return 1;
                           out.Out(QString::number(*number));
                           return 0;
                         }};
    }
    if (rest.value(0) == QLatin1String("new") && words.size() == 1) {
      return WritingVerb{false, [channel, words](Session& s, Dialogs&, Console& out) {
                           const auto lines = NewOwnMessageFor(s, channel, words[0]);
                           if (!lines) return 1;
                           for (const QString& line : *lines) out.Out(line);
                           return 0;
                         }};
    }
  }
  if (verb == QLatin1String("treaty") && rest.value(0) == QLatin1String("new") && rest.size() == 4) {
    const auto last = TurnArgument(rest[3], c);
    if (!last) return std::nullopt;
    return WritingVerb{false, [rest, last = *last](Session& s, Dialogs&, Console& out) {
                         const auto lines = NewTreatyFor(s, rest[1], rest[2], last);
                         if (!lines) return 1;
                         for (const QString& line : *lines) out.Out(line);
                         return 0;
                       }};
  }
  if (verb == QLatin1String("export") && rest.value(0) == QLatin1String("treaties") && rest.size() == 2) {
    return WritingVerb{false, [game = rest[1]](Session& s, Dialogs&, Console& out) {
                         const auto paths = ExportTreatiesFor(s, game);
                         if (!paths) return 1;
                         for (const QString& path : *paths) out.Out(path);
                         return 0;
                       }};
  }
  if (verb == QLatin1String("remind") && rest.value(0) == QLatin1String("add") && rest.size() >= 4) {
    const QString date = rest[1], time = rest[2], message = rest.mid(3).join(u' ');
    return WritingVerb{false, [date, time, message](Session& s, Dialogs&, Console& out) {
                         const auto text = ReminderOfFields(date, time, message);
                         if (!text) {
                           s.dialogs.Message(BadReminderText());
                           return 1;
                         }
                         // Into the running window's list when it was handed over.
                         if (!s.remindersLoaded) s.views.messageHistory = ReadMessageHistory(s.workspace);
                         UpdateMessageHistory(s.views.messageHistory, SplitReminderText(*text).message);
                         WriteMessageHistory(s.workspace, s.views.messageHistory);
                         AddReminder(s, *text);
                         out.Out(LinesOfReminders({s.views.reminders.items.last()}).first());
                         return 0;
                       }};
  }
  if (verb == QLatin1String("export") && rest.value(0) == QLatin1String("letters") &&
      (rest.size() == 2 || rest.size() == 3)) {
    const QString game = rest[1];
    const std::optional<QString> race = rest.size() == 3 ? std::optional<QString>(rest[2]) : std::nullopt;
    return WritingVerb{false, [game, race](Session& s, Dialogs&, Console& out) {
                         const auto paths = ExportLettersFor(s, game, race);
                         if (!paths) return 1;
                         for (const QString& path : *paths) out.Out(path);
                         return 0;
                       }};
  }
  if (verb == QLatin1String("join")) {
    if (rest.size() != 2) {
      Wrong(c);
      return std::nullopt;
    }
    return WritingVerb{false, [rest](Session& s, Dialogs&, Console& out) {
                         const auto lines = WriteJoinListFor(s, rest[0], rest[1]);
                         if (!lines) return 1;
                         for (const QString& line : *lines) out.Out(line);
                         return 0;
                       }};
  }
  Wrong(c);
  return std::nullopt;
}

// All of standard input, as UTF-8 like the desktop's clipboard text.
QString ReadStandardInput() {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(in.readAll());
}

// A writing verb from the command line: on the workspace this copy locks,
// or handed to the window that holds it.
int RunWritingVerb(const ProgramArguments& a, const QString& executableFolder, Console& c) {
  QStringList rest = a.rest;
  const bool incoming = (a.verb == QLatin1String("letter") || a.verb == QLatin1String("wall") ||
                         a.verb == QLatin1String("team")) &&
                        rest.value(0) == QLatin1String("incoming");
  if (incoming && !rest.contains(QStringLiteral("--text")))
    rest << QStringLiteral("--text") << ReadStandardInput();
  const auto parsed = ParseWritingVerb(a.verb, rest, c);
  if (!parsed) return 2;
  const Workspace workspace(ChooseProgramFolder(a.workspace, executableFolder, QDir::homePath()));
  CreateProgramFolders(workspace);
  // The window and a verb must not work on the same tables at once: while
  // a window holds the workspace, it does the work.
  WorkspaceLock lock(workspace);
  if (!lock.Acquire()) {
    if (const auto status = HandOver(workspace, a.verb, rest, c)) return *status;
    c.Err(WorkspaceBusyText());
    return kWorkspaceBusyStatus;
  }
  ConsoleDialogs dialogs(c, parsed->overwrite);
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  const std::unique_ptr<Session> session = BuildSession(workspace, {dialogs, desktop, clock, locale});
  StartSession(*session);
  return parsed->work(*session, dialogs, c);
}

// A session over the store opened for reading only, beside a running
// window, for the verbs that write nothing.
struct ReadingSession {
  ReadingSession(const ProgramArguments& a, const QString& executableFolder, Console& c)
      : workspace(ChooseProgramFolder(a.workspace, executableFolder, QDir::homePath())), dialogs(c, false) {
    session = BuildSession(workspace, {dialogs, desktop, clock, locale});
    session->store = Store::OpenForReading(workspace.ProgramFolder() + kStoreFileName);
  }
  Workspace workspace;
  ConsoleDialogs dialogs;
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  std::unique_ptr<Session> session;
};

// "zunt turns": the coming-turns list, one game a line.
int ListTurns(const ProgramArguments& a, const QString& executableFolder, Console& c) {
  if (!a.rest.isEmpty()) return Wrong(c);
  ReadingSession r(a, executableFolder, c);
  Table& games = r.session->tables.games;
  games.Open(r.session->store.get());
  games.SetIndex(fields::kGameIndex);
  for (const ComingTurn& game : ComingTurns(*r.session, r.clock.Now())) {
    const auto kind = game.outlook.kind;
    const QString word = kind == TurnOutlookResult::Kind::LaterToday ? QStringLiteral("today")
                         : kind == TurnOutlookResult::Kind::Tomorrow ? QStringLiteral("tomorrow")
                                                                      : QStringLiteral("-");
    c.Out(QStringList{game.text, word, game.hoursLeft ? QString::number(*game.hoursLeft) : QString()}.join(u'\t'));
  }
  return 0;
}

// "zunt remind list": the reminders after ageing; writes nothing.
int ListReminders(const ProgramArguments& a, const QString& executableFolder, Console& c) {
  if (a.rest.size() != 1) return Wrong(c);
  const Workspace workspace(ChooseProgramFolder(a.workspace, executableFolder, QDir::homePath()));
  const ProgramOptions options = ReadProgramOptions(workspace.ProgramSettingsFile(), workspace.ProgramFolder());
  SystemClock clock;
  for (const QString& line : LinesOfReminders(ReadReminders(workspace, clock.Now().date(), options.reminderAgeing)))
    c.Out(line);
  return 0;
}

// "zunt order list GAME RACE [TURN]": reads only, beside a running window.
int ListOrders(const ProgramArguments& a, const QString& executableFolder, Console& c) {
  const QStringList words = a.rest.mid(1);
  if (words.size() != 2 && words.size() != 3) return Wrong(c);
  std::optional<int> turn;
  if (words.size() == 3) {
    turn = TurnArgument(words[2], c);
    if (!turn) return 2;
  }
  ReadingSession r(a, executableFolder, c);
  const auto paths = OrderFilesFor(*r.session, words[0], words[1], turn);
  if (!paths) return 1;
  for (const QString& path : *paths) c.Out(path);
  return 0;
}

}  // namespace

int RunHandedOverVerb(Session& session, const QString& verb, const QStringList& rest, Console& c) {
  const auto parsed = ParseWritingVerb(verb, rest, c);
  if (!parsed) return 2;
  ConsoleDialogs dialogs(c, parsed->overwrite);
  const Session::UsingDialogs use(session, dialogs);
  int status = 1;
  if (!RunCommand(session, [&] { status = parsed->work(session, dialogs, c); })) status = 1;
  return status;
}

int RunCommandLineFront(const ProgramArguments& a, const QString& executableFolder) {
  StandardConsole c;
  switch (a.mode) {
    case ProgramArguments::Mode::Help: c.Out(UsageText()); return 0;
    case ProgramArguments::Mode::Wrong:
      c.Err(a.error);
      return Wrong(c);
    case ProgramArguments::Mode::Window:
    case ProgramArguments::Mode::Verb: break;
  }
  try {
    if (a.verb == QLatin1String("identify")) return Identify(a.rest, BulletinSetting(a, executableFolder), c);
    if (a.verb == QLatin1String("header")) return Header(a.rest, BulletinSetting(a, executableFolder), c);
    if (a.verb == QLatin1String("players")) return Players(a.rest, BulletinSetting(a, executableFolder), c);
    if (a.verb == QLatin1String("turns")) return ListTurns(a, executableFolder, c);
    if (a.verb == QLatin1String("remind") && a.rest.value(0) == QLatin1String("list"))
      return ListReminders(a, executableFolder, c);
    if (a.verb == QLatin1String("order") && a.rest.value(0) == QLatin1String("list"))
      return ListOrders(a, executableFolder, c);
    if (a.verb == QLatin1String("import") || a.verb == QLatin1String("order") || a.verb == QLatin1String("join") ||
        a.verb == QLatin1String("letter") || a.verb == QLatin1String("export") || a.verb == QLatin1String("wall") ||
        a.verb == QLatin1String("team") || a.verb == QLatin1String("treaty") ||
        a.verb == QLatin1String("remind"))
      return RunWritingVerb(a, executableFolder, c);
  } catch (const ZuntError& e) {
    c.Err(e.text());
    return 1;
  } catch (const std::exception& e) {
    c.Err(QString::fromLocal8Bit(e.what()));
    return 1;
  }
  return Wrong(c);
}

}  // namespace zunt
