#pragma once
// The letters of a game exported from the command line: read from the store
// a row at a time as they are written, so neither the lists nor the
// program's memory hold them all, however many there are.
#include <QString>
#include <QStringList>
#include <optional>

#include "correspondence/export_files.h"

namespace zunt {

class Session;

// Every letter of the game, ordered by "Ваша раса", or those of its
// YourRace with the race, in number order, each into "!!Export" as the
// window's "Экспорт переписки" writes it; the paths in that order. The
// selected game, race and lists stay as they are. Nothing after a message
// naming the game or race that is not in the list. Told each path as its
// file is written, it keeps none of them and gives none.
std::optional<QStringList> ExportLettersFor(Session& session, const QString& game, const std::optional<QString>& race,
                                            const ExportedFiles::Told& told = {});

}  // namespace zunt
