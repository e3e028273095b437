#include "app/launch.h"

#include <QFileInfo>

#include "app/case_paths.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/text_files.h"
#include "app/workspace.h"

namespace zunt {
namespace {

struct Prepared {
  int code = kLaunchOk;
  QString program;
  QStringList arguments;
};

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
  if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
    const QString wine = desktop.FindProgram(QStringLiteral("wine"));
    if (wine.isEmpty()) return {kLaunchBadFormat, {}, {}};
    p.program = wine;
    p.arguments = QStringList{path} + arguments;
    return p;
  }
  if (!QFileInfo(path).isExecutable()) return {kLaunchAccessDenied, {}, {}};
  p.program = path;
  p.arguments = arguments;
  return p;
}

}  // namespace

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
    BusyGuard busy(ctx.dialogs);
    const int exit = ctx.desktop.StartWatched(p.program, p.arguments, workingFolder, watchMs);
    p.code = exit < 0 ? int(kLaunchFailed) : exit;
  } else if (p.code == kLaunchOk && !ctx.desktop.StartProgram(p.program, p.arguments, workingFolder)) {
    p.code = kLaunchFailed;
  }
  if (p.code == kLaunchOk) return true;
  if (showErrors) ShowLaunchError(ctx.dialogs, CommandLineText(program, arguments), p.code);
  return false;
}

void OpenInEditor(LaunchContext ctx, const Workspace& workspace, const QStringList& lines) {
  const QString file = workspace.ProgramFile(kEditorTempName);
  // It receives order and letter texts, passwords among them.
  WriteTextLines(file, lines, FileAccess::OwnerOnly);
  OpenDocument(ctx, true, file);
}

}  // namespace zunt
