#pragma once
// The notes files of the page "ДопИнфа": plain files of the notes folder
// ("!ANY" of the game, or of the program for general notes), made, opened,
// renamed and deleted by the player. The list is read anew after each.
#include <QString>
#include <QStringList>

namespace zunt {

class Session;

// The ordinary files of the folder (no hidden ones, no folders), sorted
// without regard to letter case.
QStringList NotesFilesOf(const QString& folder);

void RereadNotes(Session& session);
// The box "Общая информация": the program's notes folder, or the game's.
void ShowGeneralNotes(Session& session, bool general);
void CreateNotesFile(Session& session);
// The file of that name in the notes folder; an empty name does nothing.
void OpenNotesFile(Session& session, const QString& name);
void RenameNotesFile(Session& session, const QString& name);
void DeleteNotesFile(Session& session, const QString& name);

}  // namespace zunt
