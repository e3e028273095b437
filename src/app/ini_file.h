#pragma once
// The settings routines. Each call reads the file, does its one operation
// and, for a write, puts the whole file on disk atomically before returning.
// Files are Windows-1251, or UTF-8 with a byte-order mark when the program's
// own settings hold text Windows-1251 lacks (the client's file refuses such
// text); a missing file, section or key reads the default.
#include <QString>

#include "app/atomic_file.h"
#include "app/text_files.h"
#include <optional>

namespace zunt {

QString ReadIniString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue);
// A file that holds a password is written with FileAccess::OwnerOnly; the
// client's file with TextForm::Cp1251Only (throws NotInCp1251).
void WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value, FileAccess access = FileAccess::Default,
                    TextForm form = TextForm::Lossless);

int ReadIniInteger(const QString& file, const QString& section, const QString& key,
                   int defaultValue);
void WriteIniInteger(const QString& file, const QString& section, const QString& key, int value);

bool ReadIniBool(const QString& file, const QString& section, const QString& key,
                 bool defaultValue);
void WriteIniBool(const QString& file, const QString& section, const QString& key, bool value);

void EraseIniSection(const QString& file, const QString& section);
void EraseIniKey(const QString& file, const QString& section, const QString& key);

// Decimal, or hexadecimal after 0x; anything else is not an integer.
std::optional<int> ParseIniInteger(const QString& text);

// While one lives, the reads and writes of its file work on one copy in
// memory and Commit writes the file once: for many keys written in a row
// (the settings saved at closing), which would otherwise rewrite and sync
// the whole file for each key, and for many keys read in a row (the
// settings read at the start), each of which would read the file again.
// Nothing is written without Commit.
class IniBatch {
 public:
  explicit IniBatch(const QString& file);
  ~IniBatch();
  IniBatch(const IniBatch&) = delete;
  IniBatch& operator=(const IniBatch&) = delete;
  // Throws FileError; the file is as before when it fails.
  void Commit();

 private:
  bool owner_ = false;  // false inside another batch
};

}  // namespace zunt
