#pragma once
// The options of the page "Общее" and the other values that Zunt.ini keeps
// between runs.
#include <QString>

namespace zunt {

struct ProgramOptions {
  QString clientPath;
  bool clientFollowsProgram = false;
  QString analyserPath;
  bool analyserFollowsProgram = false;
  bool analyserSavesToGame = true;
  bool bigGamesUseBry2 = true;
  int reminderAgeing = 90;
  bool desktopNotify = true;
  bool skipBulletins = false;  // the identification line looked for after a bulletin block
  int reportArchiver = 0;
  QString serverEmail;  // the default order address of new games
  bool operator==(const ProgramOptions&) const = default;
};

// The start-up reads, with the drive-letter rule applied to the tool paths.
ProgramOptions ReadProgramOptions(const QString& iniFile, const QString& programFolder);
// The close-time writes of the options (not the archiver, the Bry_2 box, the
// notifications box or the server address, which are written when changed).
void WriteProgramOptions(const QString& iniFile, const ProgramOptions& options);
// "COMMON"/"LastTimeQuit" and the "VERSION" section.
void WriteExitRecord(const QString& iniFile, const QString& lastTimeQuit);

}  // namespace zunt
