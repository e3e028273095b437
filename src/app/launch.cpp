/*
 * Turns a request to start a program into a concrete command, hands it to the Desktop and reports
 * the outcome through Dialogs. RunCommandLine first has Prepare settle the real path, the wine
 * wrapping and the extra environment, or a failure code; only kLaunchOk goes on to the desktop. A
 * start that fails overwrites the code in the same Prepared, so one value decides between success,
 * the locale hint and the error box. Documents take a shorter way: OpenDocument passes the
 * resolved path straight to the desktop.
 */
#include "app/launch.h"

#include <QFileInfo>

#include "app/case_paths.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/text_files.h"
#include "app/workspace.h"

namespace zunt {
namespace {

// Either a failure code with the rest left empty, or kLaunchOk with all that the start needs. The
// environment holds "NAME=value" settings.
struct Prepared {
  int code = kLaunchOk;
  QString program;
  QStringList arguments;
  QStringList environment;
  bool withoutRussianLocale = false;  // a Windows program that gets none
};

// Wine reads a Windows program's files in the code page of the locale it
// runs in: Windows-1251 only in a Russian one.
void InRussianLocale(Desktop& desktop, Prepared& p) {
  if (const auto locale = RussianLocale(desktop.InstalledLocales()))
    p.environment << QStringLiteral("LC_ALL=") + *locale;
  else
    p.withoutRussianLocale = true;
}

// A name with a slash is taken as a path and must be a file; a bare name goes only to FindProgram,
// so a file of that name in the current folder is not tried here.
Prepared Prepare(Desktop& desktop, const QString& program, const QStringList& arguments) {
  Prepared p;
  QString path = program;
  if (program.contains(u'/')) {
    path = ResolveCasePath(program);
    if (!QFileInfo(path).isFile()) return {kLaunchNotFound, {}, {}};
  } else {
    path = desktop.FindProgram(program);
    if (path.isEmpty()) return {kLaunchNotFound, {}, {}};
  }
  // Tested before the execute permission, because wine only reads the file and a Windows program
  // needs no such permission.
  if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
    const QString wine = desktop.FindProgram(QStringLiteral("wine"));
    if (wine.isEmpty()) return {kLaunchBadFormat, {}, {}};
    p.program = wine;
    p.arguments = QStringList{path} + arguments;
    InRussianLocale(desktop, p);
    return p;
  }
  if (!QFileInfo(path).isExecutable()) return {kLaunchAccessDenied, {}, {}};
  p.program = path;
  p.arguments = arguments;
  return p;
}

// "ru_RU.utf8" as "locale -a" writes it: its language and territory, and
// its code set in lower case without hyphens; nothing for a name with a
// modifier or without a code set.
std::optional<std::pair<QString, QString>> LocaleParts(const QString& name) {
  // A result of -1 (no dot) and 0 (nothing before the dot) are both refused. "ru_RU.UTF-8" gives
  // "ru_RU" and "utf8", the same as "ru_RU.utf8".
  const qsizetype dot = name.indexOf(u'.');
  if (dot <= 0 || name.contains(u'@')) return std::nullopt;
  return std::pair{name.left(dot), name.mid(dot + 1).toLower().remove(u'-')};
}

}  // namespace

std::optional<QString> RussianLocale(const QStringList& installed) {
  std::optional<QString> found;
  for (const QString& name : installed) {
    const auto parts = LocaleParts(name.trimmed());
    if (!parts || parts->second != QLatin1String("utf8") || !parts->first.startsWith(QLatin1String("ru_"))) continue;
    // ru_RU wins wherever it stands in the list, while another territory is only remembered, the
    // first one found. With "ru_UA.utf8" before "ru_RU.utf8" the answer is still "ru_RU.UTF-8".
    if (parts->first == QLatin1String("ru_RU")) return QStringLiteral("ru_RU.UTF-8");
    if (!found) found = parts->first + QStringLiteral(".UTF-8");
  }
  return found;
}

QString NoRussianLocaleText() {
  return QStringLiteral(
      "Программа Windows запущена в wine без русской локали: файлы для нее (отчеты, список отчетов \"~ListRep.!!!\", "
      "каталог приказов \"OrderDirectory\" в GComm.ini) записаны в кодировке Windows-1251, и она может их не "
      "открыть. Установите локаль ru_RU.UTF-8 (в Debian: sudo apt-get install locales, затем sudo "
      "dpkg-reconfigure locales и отметить \"ru_RU.UTF-8 UTF-8\"), и Zunt будет запускать программы Windows с ней.");
}

bool OpenDocument(LaunchContext ctx, bool showErrors, const QString& path) {
  if (ctx.desktop.OpenDocument(ResolveCasePath(path))) return true;
  if (showErrors) ctx.dialogs.Message(QStringLiteral("Ошибка при открытии документа : ") + path);
  return false;
}

QString CommandLineText(const QString& program, const QStringList& arguments) {
  return (QStringList{program} + arguments).join(u' ');
}

void ShowLaunchError(Dialogs& dialogs, const QString& commandLine, int code) {
  dialogs.Sound(Dialogs::Beep::Error);
  dialogs.ErrorBox(QStringLiteral("ОШИБКА ЗАПУСКА : ") + commandLine + QStringLiteral("  (КодОшибки=") +
                   QString::number(code) + u')');
}

bool RunCommandLine(LaunchContext ctx, bool showErrors, const QString& program,
                    const QStringList& arguments, const QString& workingFolder, int watchMs) {
  Prepared p = Prepare(ctx.desktop, program, arguments);
  if (p.code == kLaunchOk && watchMs > 0) {
    // The guard lives only in this branch, so it is gone before a message box can appear below.
    BusyGuard busy(ctx.dialogs);
    const int exit = ctx.desktop.StartWatched(p.program, p.arguments, workingFolder, p.environment, watchMs);
    // A negative result becomes kLaunchFailed; an exit code is kept as it is, so a program that
    // ends with 3 shows 3 in the error box, and 0 counts as success.
    p.code = exit < 0 ? int(kLaunchFailed) : exit;
  } else if (p.code == kLaunchOk && !ctx.desktop.StartProgram(p.program, p.arguments, workingFolder, p.environment)) {
    p.code = kLaunchFailed;
  }
  if (p.code == kLaunchOk) {
    if (p.withoutRussianLocale && !(ctx.hints && ctx.hints->russianLocale)) {
      if (ctx.hints) ctx.hints->russianLocale = true;
      ctx.dialogs.Message(NoRussianLocaleText());
    }
    return true;
  }
  // Shows the command as the caller gave it, without the wine wrapping or the resolved path.
  if (showErrors) ShowLaunchError(ctx.dialogs, CommandLineText(program, arguments), p.code);
  return false;
}

void OpenInEditor(LaunchContext ctx, const Workspace& workspace, const QStringList& lines) {
  const QString file = workspace.ProgramFile(kEditorTempName);
  // It receives order and letter texts, passwords among them.
  WriteTextLines(file, lines, FileAccess::OwnerOnly);
  // The result can be dropped, since OpenDocument has shown the failure itself.
  OpenDocument(ctx, true, file);
}

}  // namespace zunt
