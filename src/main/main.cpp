// Entry of the zunt executable: the window, or a verb without one.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/hand_over.h"
#include "shell/lifecycle.h"
#include "shell/program_arguments.h"
#include "shell/single_instance.h"
#include "shell/start_store_check.h"
#include "shell/workspace_lock.h"
#include "app/errors.h"
#include "app/system_clock.h"
#include "app/workspace.h"
#include "commands/session/session.h"
#include "ui/main_window.h"
#include "ui/program_icon.h"
#include "ui/qt_desktop.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_translations.h"
#include "ui/unix_signals.h"

namespace {

int RunWindow(int argc, char* argv[], const zunt::ProgramArguments& arguments) {
  // The toolkit takes its own options (-platform, -style ...) from argv.
  QApplication app(argc, argv);
  // Before anything is opened: a kill during the start-up still closes normally.
  zunt::CatchTerminationSignals();
  QApplication::setApplicationName(QStringLiteral("Zunt"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zunt"));
  // The desktop entry the window belongs to, and its icon: the copy built
  // in, the same pictures as the theme's installed one (looking the theme
  // up cost the start 7 ms).
  QGuiApplication::setDesktopFileName(QStringLiteral("io.zunt.Zunt"));
  QApplication::setWindowIcon(zunt::BuiltInIcon());
  zunt::LoadQtTranslations(app);
  // Qt paints large areas on its global pool, a thread a core: each thread
  // that ran keeps its stack and a heap arena of its own. Two paint as fast
  // for one window.
  QThreadPool::globalInstance()->setMaxThreadCount(std::min(2, QThread::idealThreadCount()));

  const zunt::Workspace workspace(
      zunt::ChooseProgramFolder(arguments.workspace, QCoreApplication::applicationDirPath(), QDir::homePath()));
  // Files opened while a window holds the workspace are imported there.
  if (!arguments.files.isEmpty()) {
    zunt::StandardConsole console;
    if (const auto status = zunt::HandOver(workspace, QStringLiteral("import"), arguments.files, console))
      return *status;
  }
  zunt::QtDialogs dialogs;
  const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  zunt::SingleInstanceGuard guard(exeName);
  if (!guard.Acquire(&dialogs)) return 1;

  zunt::CreateProgramFolders(workspace);
  zunt::WorkspaceLock lock(workspace);
  try {
    if (!lock.Acquire()) {
      dialogs.Message(zunt::WorkspaceBusyText());
      return zunt::kWorkspaceBusyStatus;
    }
  } catch (const zunt::FileError& e) {
    dialogs.ErrorBox(e.text());
    return 1;
  }
  // After a run that died, the store's quick check runs before any work,
  // while the window is built (the workspace is locked: nothing else writes
  // the file meanwhile); after a clean end, once the window has settled.
  const zunt::Store::Check check = zunt::StoreCheckAtStart(lock);
  auto earlyCheck = check == zunt::Store::Check::Whole
                        ? std::make_unique<zunt::EarlyStoreCheck>(zunt::StoreFile(workspace))
                        : nullptr;
  zunt::QtDesktop desktop;
  zunt::SystemClock clock;
  zunt::SystemLocale locale;
  const std::unique_ptr<zunt::Session> session = zunt::BuildSession(workspace, {dialogs, desktop, clock, locale});
  session->earlyStoreCheck = std::move(earlyCheck);
  session->startCheck = check;
  zunt::MainWindow window(*session);
  dialogs.SetOwner(&window);
  // Writing verbs of the command line are carried out here meanwhile.
  zunt::VerbServer verbs(*session, workspace);
  verbs.Listen();
  zunt::CloseOnTerminationSignals(&window);
  // What a killed copy left half-written (the window is the player's usual
  // start, so it looks whether or not the lock says a copy died). The walk
  // goes through every folder of the workspace, so it starts once the window
  // is shown and takes a few folders at a time, the window answering between
  // them (thousands of folders in a big workspace); what is left is walked
  // at the close. Every write runs on this thread within a command, and a
  // command's progress lets events run: no step is taken while one runs.
  zunt::UnfinishedWritesWalk walk = zunt::UnfinishedWritesIn(workspace);
  QTimer walking;
  walking.setInterval(0);
  constexpr int kFoldersAStep = 32;
  QObject::connect(&walking, &QTimer::timeout, &window, [&] {
    if (!session->CommandRunning() && walk.Step(kFoldersAStep)) walking.stop();
  });
  QObject::connect(&window, &zunt::MainWindow::StartUpDone, &walking, qOverload<>(&QTimer::start), Qt::QueuedConnection);
  const auto sweep = [&] {
    walking.stop();
    while (!session->CommandRunning() && !walk.Step(kFoldersAStep)) {
    }
  };
  if (arguments.quitWhenIdle)
    QObject::connect(&window, &zunt::MainWindow::StartUpDone, &window, &QWidget::close, Qt::QueuedConnection);
  if (!arguments.files.isEmpty())
    QObject::connect(
        &window, &zunt::MainWindow::StartUpDone, &window, [&] { window.ImportOpenedFiles(arguments.files); },
        Qt::QueuedConnection);
  // Mapped maximised at once: the player never sees a smaller window first.
  window.FinishStartUp();
  const int status = QApplication::exec();
  sweep();
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  const zunt::ProgramArguments arguments = zunt::ParseProgramArguments(words);
  if (arguments.mode == zunt::ProgramArguments::Mode::Window) return RunWindow(argc, argv, arguments);
  QCoreApplication app(argc, argv);
  return zunt::RunCommandLineFront(arguments, QCoreApplication::applicationDirPath());
}
