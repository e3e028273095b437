#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace zunt {

// Who may read a file written: as the folder gives it, or the player alone
// (files that hold a password).
enum class FileAccess { Default, OwnerOnly };

// Writes the whole content to a temporary file beside the target and renames
// it over the target, so a crash never leaves half a file. Throws FileError.
void WriteFileAtomically(const QString& path, const QByteArray& content, FileAccess access = FileAccess::Default);

// The whole content of a file, or nothing when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

QString WriteErrorText(const QString& path);

// A file that must not be replaced: not writable, or without any write bit.
bool IsReadOnlyFile(const QString& path);

}  // namespace zunt
