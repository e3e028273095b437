/*
 * Maps program, game and race names to paths below one absolute root. Folder paths end in a slash
 * so that a name can be appended directly, and each level is resolved against the folder above it.
 * Game and race names are checked before they become part of a path. The free functions choose the
 * root, create its fixed folders and handle unfinished writes below it.
 */
#include "app/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/file_routines.h"
#include "app/folder_names.h"

namespace zunt {
namespace {

QString WithSlash(QString path) {
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}

}  // namespace

Workspace::Workspace(const QString& programFolder)
    : root_(WithSlash(QDir::cleanPath(QDir(programFolder).absolutePath()))) {}

QString Workspace::Entry(const QString& folder, const QString& name) {
  return folder + ResolveEntryName(folder, name);
}

QString Workspace::SubFolder(const QString& folder, const QString& name) {
  return WithSlash(Entry(folder, name));
}

QString Workspace::ProgramFile(const QString& name) const { return Entry(root_, name); }

QString Workspace::ProgramSubFolder(const QString& name) const { return SubFolder(root_, name); }

QString Workspace::GameFolder(const QString& game) const {
  return SubFolder(root_, CheckedGameName(game));
}

QString Workspace::RaceFolder(const QString& game, const QString& race) const {
  const QString raceName = CheckedRaceName(game, race);
  return SubFolder(GameFolder(game), raceName);
}

QString Workspace::GameSettingsFile(const QString& game) const {
  // The checked name serves for both the folder and the file inside it, so the two agree.
  const QString name = CheckedGameName(game);
  return Entry(GameFolder(name), name + QStringLiteral(".ini"));
}

QString ChooseProgramFolder(const std::optional<QString>& given, const QString& executableFolder,
                            const QString& homeFolder) {
  // An empty value counts as not given; a relative one is taken from the current folder.
  if (given && !given->isEmpty()) return WithSlash(QDir(*given).absolutePath());
  const QString exe = WithSlash(executableFolder);
  // Either marker is enough to make the executable's folder the workspace; with neither there, it
  // is "Zunt/" in the home folder.
  for (const QString& marker : {kProgramSettingsName, QStringLiteral("games.DBF")})
    if (ExistsIgnoringCase(exe + marker)) return exe;
  return WithSlash(homeFolder) + QStringLiteral("Zunt/");
}

void CreateProgramFolders(const Workspace& workspace) {
  // A workspace made here is the player's alone: it holds passwords and
  // letters. One that exists keeps the mode its owner gave it.
  const bool existed = QFileInfo::exists(workspace.ProgramFolder());
  // Whether the folder existed has to be settled before this call, which would make the answer yes
  // in any case.
  ForceFolders(workspace.ProgramFolder());
  // Done before the subfolders are made, so they are created inside a folder already closed to
  // others.
  if (!existed) QFile::setPermissions(workspace.ProgramFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  for (const QString& name : {kImportFolder, kExportFolder, kZipFolder, kAnyFolder})
    ForceFolders(workspace.ProgramSubFolder(name));
}

// Files are written as deep as a race's own folders ("!!SYS", "!!ORD").
constexpr int kDeepestWritten = 3;

void RemoveUnfinishedWrites(const Workspace& workspace) {
  // Calls the overload taking a path and a depth, with the same limit as UnfinishedWritesIn, so
  // both cover the same folders.
  RemoveUnfinishedWrites(workspace.ProgramFolder(), kDeepestWritten);
}

UnfinishedWritesWalk UnfinishedWritesIn(const Workspace& workspace) {
  return UnfinishedWritesWalk(workspace.ProgramFolder(), kDeepestWritten);
}

}  // namespace zunt
