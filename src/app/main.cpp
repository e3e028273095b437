// Entry of the zunt executable.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include "app/shell/single_instance.h"
#include "app/workspace.h"
#include "database/session.h"
#include "ui/main_window.h"
#include "ui/qt_clock.h"
#include "ui/qt_desktop.h"
#include "ui/qt_dialogs.h"
#include "ui/unix_signals.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zunt"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zunt"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Zunt: помощник игрока Galaxy PLUS"));
  parser.addHelpOption();
  const QCommandLineOption workspaceOption(QStringLiteral("workspace"),
                                           QStringLiteral("Рабочий каталог (по умолчанию ~/Zunt)."),
                                           QStringLiteral("DIR"));
  parser.addOption(workspaceOption);
  parser.process(app);

  zunt::QtDialogs dialogs;
  const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  zunt::SingleInstanceGuard guard(exeName);
  if (!guard.Acquire(&dialogs)) return 1;

  std::optional<QString> given;
  if (parser.isSet(workspaceOption)) given = parser.value(workspaceOption);
  const zunt::Workspace workspace(
      zunt::ChooseProgramFolder(given, QCoreApplication::applicationDirPath(), QDir::homePath()));
  zunt::QtDesktop desktop;
  zunt::QtClock clock;
  zunt::QtLocale locale;
  zunt::Session session(workspace, {dialogs, desktop, clock, locale});
  zunt::MainWindow window(session);
  dialogs.SetOwner(&window);
  zunt::CloseOnTerminationSignals(&window);
  window.show();
  return QApplication::exec();
}
