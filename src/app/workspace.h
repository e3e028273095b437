#pragma once
// The workspace folder tree: the program folder with its fixed folders, one
// folder per game and one per race inside it. Every folder path ends in '/'.
#include <QString>
#include <optional>

#include "app/atomic_file.h"

namespace zunt {

inline const QString kImportFolder = QStringLiteral("!!Import");
inline const QString kExportFolder = QStringLiteral("!!Export");
inline const QString kZipFolder = QStringLiteral("!ZIP");
inline const QString kAnyFolder = QStringLiteral("!ANY");
inline const QString kOrdersFolder = QStringLiteral("!!ORD");
inline const QString kSysFolder = QStringLiteral("!!SYS");
inline const QString kMailFolder = QStringLiteral("!!MAIL");
inline const QString kWallFolder = QStringLiteral("!!WALL");
inline const QString kTeamFolder = QStringLiteral("!!TEAM");
inline const QString kTrustFolder = QStringLiteral("!!TRUST");
inline const QString kProgramSettingsName = QStringLiteral("Zunt.ini");
inline const QString kEditorTempName = QStringLiteral("~temp.txt");

class Workspace {
 public:
  explicit Workspace(const QString& programFolder);

  const QString& ProgramFolder() const { return root_; }
  // A fixed entry of the program folder ("Zunt.ini", "!!Import"), found
  // without regard to letter case; folders get a trailing '/'.
  QString ProgramFile(const QString& name) const;
  QString ProgramSubFolder(const QString& name) const;
  QString ProgramSettingsFile() const { return ProgramFile(kProgramSettingsName); }

  // These throw MyInvalid when a name is not a valid folder name or one the
  // workspace or the game's folder uses itself.
  QString GameFolder(const QString& game) const;
  QString RaceFolder(const QString& game, const QString& race) const;
  QString GameSettingsFile(const QString& game) const;

  // A fixed entry below a folder of the tree, found without regard to case.
  static QString Entry(const QString& folder, const QString& name);
  static QString SubFolder(const QString& folder, const QString& name);

 private:
  QString root_;
};

// The workspace of this run: the given folder; else the executable's folder
// when it already holds Zunt.ini or games.DBF (an older installation); else
// ~/Zunt. Always ends in '/'.
QString ChooseProgramFolder(const std::optional<QString>& given, const QString& executableFolder,
                            const QString& homeFolder);

// The four program-level folders, created when missing.
void CreateProgramFolders(const Workspace& workspace);

// Removes the half-written files a killed copy left in the tree (the
// program folder, games, races and the folders in them); only while this
// copy holds the workspace.
void RemoveUnfinishedWrites(const Workspace& workspace);
// The same, to be walked a few folders at a time.
UnfinishedWritesWalk UnfinishedWritesIn(const Workspace& workspace);

}  // namespace zunt
