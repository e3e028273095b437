#pragma once
// Handing work to the desktop: documents, outside programs, the text editor.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

class Desktop;
class Dialogs;
class Workspace;

// Failure codes shown in the launch error box.
enum LaunchCode : int {
  kLaunchOk = 0,
  kLaunchFailed = 1,
  kLaunchNotFound = 2,
  kLaunchAccessDenied = 5,
  kLaunchBadFormat = 11,  // a Windows program with no wine to run it
};

// What a run has told the player about starting programs, so each hint
// comes once a run.
struct LaunchHints {
  bool russianLocale = false;  // a Windows program ran without one
};

struct LaunchContext {
  Desktop& desktop;
  Dialogs& dialogs;
  LaunchHints* hints = nullptr;  // none: a hint is given each time
};

// The locale a Windows program runs in under wine, for its Windows-1251
// files: "ru_RU.UTF-8" when installed (as "locale -a" lists it), else
// another Russian UTF-8 one; nothing when there is none.
std::optional<QString> RussianLocale(const QStringList& installed);
// Said once a run when a Windows program starts without a Russian locale.
QString NoRussianLocaleText();

bool OpenDocument(LaunchContext ctx, bool showErrors, const QString& path);

// The command line as shown in messages: the program and its arguments,
// separated by spaces.
QString CommandLineText(const QString& program, const QStringList& arguments);

// The error beep and the box "ОШИБКА ЗАПУСКА : " + command line + "  (КодОшибки=" + code + ")".
void ShowLaunchError(Dialogs& dialogs, const QString& commandLine, int code);

// Starts the program without waiting and without a shell. A ".exe" is run
// through wine when wine is on PATH, in a Russian locale when one is
// installed (otherwise the hint, once). With watchMs, the start is watched that
// long, so a program that starts and fails at once (an opener that cannot
// open the file) is reported with its exit code.
bool RunCommandLine(LaunchContext ctx, bool showErrors, const QString& program,
                    const QStringList& arguments, const QString& workingFolder = {}, int watchMs = 0);

// How long an opener such as the desktop's text editor is watched.
constexpr int kOpenerWatchMs = 2000;

// Writes the lines to "~temp.txt" of the program folder and opens it; a
// failed write throws FileError and nothing is opened.
void OpenInEditor(LaunchContext ctx, const Workspace& workspace, const QStringList& lines);

}  // namespace zunt
