// Entry of the zunt executable: the window, or a sub-command without one.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "app/shell/command_line.h"
#include "app/shell/single_instance.h"
#include "app/system_clock.h"
#include "app/workspace.h"
#include "database/session.h"
#include "reports/report_lists.h"
#include "ui/main_window.h"
#include "ui/qt_desktop.h"
#include "ui/qt_dialogs.h"
#include "ui/unix_signals.h"

namespace {

// The objects live in this frame and are destroyed in reverse order: the window goes before the
// session, and the session before the dialogs, desktop, clock and locale it was given. Keep that
// order when adding one.
int RunWindow(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zunt"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zunt"));

  QCommandLineParser parser;
  const QCommandLineOption workspaceOption(QStringLiteral("workspace"),
                                           QStringLiteral("Рабочий каталог (по умолчанию ~/Zunt)."),
                                           QStringLiteral("DIR"));
  parser.addOption(workspaceOption);
  // An option the parser does not know ends the process here, before the guard is taken.
  parser.process(app);

  zunt::QtDialogs dialogs;
  const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  zunt::SingleInstanceGuard guard(exeName);
  if (!guard.Acquire(&dialogs)) return 1;

  // Stays empty without the option, so ChooseProgramFolder can tell "not given" from an empty
  // value.
  std::optional<QString> given;
  if (parser.isSet(workspaceOption)) given = parser.value(workspaceOption);
  const zunt::Workspace workspace(
      zunt::ChooseProgramFolder(given, QCoreApplication::applicationDirPath(), QDir::homePath()));
  zunt::QtDesktop desktop;
  zunt::SystemClock clock;
  zunt::SystemLocale locale;
  zunt::Session session(workspace, {dialogs, desktop, clock, locale});
  session.loadRaceReports = zunt::LoadRaceReports;
  zunt::MainWindow window(session);
  // The dialogs are needed by the guard before there is a window, so their owner is set only now.
  dialogs.SetOwner(&window);
  zunt::CloseOnTerminationSignals(&window);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Decided from the raw arguments before an application object exists: a process may have only
  // one, and the sub-commands need no display.
  if (zunt::WantsCommandLine(arguments)) {
    QCoreApplication app(argc, argv);
    return zunt::RunCommandLineFront(arguments, QCoreApplication::applicationDirPath());
  }
  return RunWindow(argc, argv);
}
