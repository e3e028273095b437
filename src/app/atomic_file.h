#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace zunt {

// Writes the whole content to a temporary file beside the target and renames
// it over the target, so a crash never leaves half a file. Throws FileError.
void WriteFileAtomically(const QString& path, const QByteArray& content);

// The whole content of a file, or nothing when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

QString WriteErrorText(const QString& path);

// A file that must not be replaced: not writable, or without any write bit.
bool IsReadOnlyFile(const QString& path);

}  // namespace zunt
