/*
 * Keeps the game client's and battle analyser's paths and options in the session and the program
 * settings file, and starts the analyser on the selected report. The setters change the session's
 * option first and then write the setting. The run reads only the session's options, so a change
 * takes effect at the next run without rereading settings.
 */
#include "commands/reports/outside_tools.h"

#include "app/file_routines.h"
#include "app/launch.h"
#include "app/settings_access.h"
#include "app/text_routines.h"
#include "commands/session/session.h"
#include "commands/reports/report_lists.h"

namespace zunt {
namespace {

// Returns a reference into the session's options, so assigning through it changes the stored path
// itself.
QString& PathOf(Session& s, Tool tool) { return tool == Tool::Client ? s.options.clientPath : s.options.analyserPath; }

const settings::TextKey& PathKey(Tool tool) {
  return tool == Tool::Client ? settings::kClientPath : settings::kAnalyserPath;
}

// Accepts both kinds of slash and keeps the last one: "C:\bry\Bry_1.exe" gives "C:\bry\". Without
// a slash the cut is -1, so the result is empty.
QString Folder(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.left(cut + 1);
}

}  // namespace

void ChooseToolPath(Session& s, Tool tool) {
  const QString title = tool == Tool::Client ? QStringLiteral("Найти GComm.exe") : QStringLiteral("Найти Bry_1.exe");
  const auto file = s.dialogs.OpenFile(title, Folder(PathOf(s, tool)), {QStringLiteral("Все файлы (*)")});
  if (!file) return;
  PathOf(s, tool) = *file;
  Write(s.workspace.ProgramSettingsFile(), PathKey(tool), *file);
}

void SetToolPath(Session& s, Tool tool, const QString& text) {
  PathOf(s, tool) = TrimCopy(text);
  Write(s.workspace.ProgramSettingsFile(), PathKey(tool), PathOf(s, tool));
}

void SetToolFollowsProgram(Session& s, Tool tool, bool on) {
  (tool == Tool::Client ? s.options.clientFollowsProgram : s.options.analyserFollowsProgram) = on;
  Write(s.workspace.ProgramSettingsFile(),
        tool == Tool::Client ? settings::kClientFollowsProgram : settings::kAnalyserFollowsProgram, on);
  // A reference again: the adjusted path lands in the session, while the write above stores only
  // the flag.
  QString& path = PathOf(s, tool);
  path = FollowDriveLetter(path, on, s.workspace.ProgramFolder());
}

void SetAnalyserSavesToGame(Session& s, bool on) {
  s.options.analyserSavesToGame = on;
  Write(s.workspace.ProgramSettingsFile(), settings::kAnalyserSavesToGame, on);
}

void SetBigGamesUseBry2(Session& s, bool on) {
  s.options.bigGamesUseBry2 = on;
  Write(s.workspace.ProgramSettingsFile(), settings::kBigGamesUseBry2, on);
}

void SetReportArchiver(Session& s, int index) {
  s.options.reportArchiver = index;
  Write(s.workspace.ProgramSettingsFile(), settings::kReportArchiver, index);
}

QString AnalyserResultFile(const Session& s) {
  const QString game = s.Game();
  return Workspace::SubFolder(s.workspace.GameFolder(game), kAnyFolder) + QStringLiteral("(bry)") + game + u'_' +
         IntToPadded(s.reportTurn, 3, u'0') + QStringLiteral(".txt");
}

void RunBattleAnalyser(Session& s) {
  QString program = s.options.analyserPath;
  const QString report = SelectedReportPath(s);
  if (report.isEmpty()) return;
  // Strictly more than 60: a game of 60 races keeps the configured program, one of 61 takes
  // Bry_2.exe from the same folder.
  if (s.options.bigGamesUseBry2 && CountRacesOfGame(s.OpenStore(), s.Game()) > 60)
    program = Folder(s.options.analyserPath) + QStringLiteral("Bry_2.exe");
  QStringList arguments{report};
  // Without a selected game there is no folder for the result, so the analyser gets the report
  // alone.
  if (s.options.analyserSavesToGame && !s.Game().isEmpty()) {
    ForceFolders(Workspace::SubFolder(s.workspace.GameFolder(s.Game()), kAnyFolder));
    arguments << AnalyserResultFile(s);
  }
  RunCommandLine(s.Launching(), true, program, arguments);
}

}  // namespace zunt
