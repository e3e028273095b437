#pragma once
// The files the fuzz targets hand to the readers, which mostly take paths.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace zunt::fuzz {

// A folder private to this process (libFuzzer may run several at once),
// made on first use and removed at exit.
const QString& ScratchFolder();

QByteArray Bytes(const uint8_t* data, size_t size);

// Aborts when the file cannot be written: that is a broken harness, and a
// silent skip would fuzz nothing.
void WriteFileOrDie(const QString& path, const QByteArray& bytes);
QByteArray ReadFileOrDie(const QString& path);

// Removes everything inside folder (links are removed, never followed) and
// leaves the folder itself.
void EmptyFolder(const QString& folder);

// Every entry below folder by its path relative to it, as "kind size" taken
// with lstat: 'f' file, 'd' folder, 'l' link, 'o' anything else (no size
// for a folder).
QMap<QString, QString> Listing(const QString& folder);

// Prints the message and aborts, so that libFuzzer saves the input.
[[noreturn]] void Fail(const QString& message);

}  // namespace zunt::fuzz
