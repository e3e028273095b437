/*
 * Copies settings between the ini file and ProgramOptions, one key at a time. Reading holds its
 * own batch, but the two write functions open none, so a caller who wants a single write to disk
 * keeps an IniBatch of the same file around them and calls Commit.
 */
#include "app/program_options.h"

#include "app/file_routines.h"
#include "app/ini_file.h"
#include "app/settings_access.h"

namespace zunt {

ProgramOptions ReadProgramOptions(const QString& ini, const QString& programFolder) {
  using namespace settings;
  // One reading of the file for all the keys; nothing is written.
  const IniBatch batch(ini);
  // Every member is assigned below, so the struct's own initial values do not show in the result.
  ProgramOptions o;
  o.clientPath = Read(ini, kClientPath);
  o.clientFollowsProgram = Read(ini, kClientFollowsProgram);
  // Needs the flag read just above. The adjusted path replaces the stored one only in memory,
  // until WriteProgramOptions saves it.
  o.clientPath = FollowDriveLetter(o.clientPath, o.clientFollowsProgram, programFolder);
  o.analyserPath = Read(ini, kAnalyserPath);
  o.analyserSavesToGame = Read(ini, kAnalyserSavesToGame);
  o.analyserFollowsProgram = Read(ini, kAnalyserFollowsProgram);
  o.analyserPath = FollowDriveLetter(o.analyserPath, o.analyserFollowsProgram, programFolder);
  o.bigGamesUseBry2 = Read(ini, kBigGamesUseBry2);
  o.reminderAgeing = Read(ini, kReminderAgeing);
  o.desktopNotify = Read(ini, kDesktopNotify);
  o.skipBulletins = Read(ini, kSkipBulletins);
  o.reportArchiver = Read(ini, kReportArchiver);
  o.serverEmail = Read(ini, kServerEmail);
  return o;
}

void WriteProgramOptions(const QString& ini, const ProgramOptions& o) {
  using namespace settings;
  Write(ini, kClientPath, o.clientPath);
  Write(ini, kAnalyserPath, o.analyserPath);
  Write(ini, kClientFollowsProgram, o.clientFollowsProgram);
  Write(ini, kAnalyserFollowsProgram, o.analyserFollowsProgram);
  Write(ini, kAnalyserSavesToGame, o.analyserSavesToGame);
  Write(ini, kReminderAgeing, o.reminderAgeing);
}

void WriteExitRecord(const QString& ini, const QString& lastTimeQuit) {
  using namespace settings;
  Write(ini, kLastTimeQuit, lastTimeQuit);
  // The version keys are written with their own fallbacks, so the file gets this build's values
  // whatever it held before.
  Write(ini, kVersionGame, kVersionGame.fallback);
  Write(ini, kVersionName, kVersionName.fallback);
  Write(ini, kVersionText, kVersionText.fallback);
}

}  // namespace zunt
