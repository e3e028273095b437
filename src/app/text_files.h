#pragma once
// Whole text files as lists of lines, in Windows-1251 with CR LF line ends.
#include <QString>
#include <QStringList>
#include <optional>

#include "app/atomic_file.h"

namespace zunt {

// Splits at CR LF, LF or a lone CR; a final line break adds no empty line.
QStringList SplitTextLines(const QString& text);
// Every line followed by CR LF.
QString JoinTextLines(const QStringList& lines);

// The lines of a file, or nothing when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);
// Writes the lines atomically; throws FileError when it cannot.
void WriteTextLines(const QString& path, const QStringList& lines, FileAccess access = FileAccess::Default,
                    Durability durability = Durability::Synced);

}  // namespace zunt
