/*
 * Ties each typed settings key to the ini routine of its type: the key's type picks the overload,
 * and section, key name and fallback come from the key itself. No value is kept here, so each call
 * goes to the ini routines with the given file.
 */
#include "app/settings_access.h"

#include "app/ini_file.h"

namespace zunt {

QString Read(const QString& file, const settings::TextKey& key) {
  return ReadIniString(file, key.section, key.key, key.fallback);
}
int Read(const QString& file, const settings::IntKey& key) {
  return ReadIniInteger(file, key.section, key.key, key.fallback);
}
bool Read(const QString& file, const settings::BoolKey& key) {
  return ReadIniBool(file, key.section, key.key, key.fallback);
}
void Write(const QString& file, const settings::TextKey& key, const QString& value) {
  WriteIniString(file, key.section, key.key, value);
}
void Write(const QString& file, const settings::IntKey& key, int value) {
  WriteIniInteger(file, key.section, key.key, value);
}
void Write(const QString& file, const settings::BoolKey& key, bool value) {
  WriteIniBool(file, key.section, key.key, value);
}

CipherKey ReadCipherKey(const QString& file) {
  // Supplies the fallback of each field and also the answer when the combination is unusable.
  const CipherKey d;
  const QString& s = settings::kCipherSection;
  CipherKey key;
  key.rowFactor = ReadIniInteger(file, s, QStringLiteral("RowFactor"), d.rowFactor);
  key.columnFactor = ReadIniInteger(file, s, QStringLiteral("ColumnFactor"), d.columnFactor);
  key.counterStart = ReadIniInteger(file, s, QStringLiteral("CounterStart"), d.counterStart);
  key.counterRange = ReadIniInteger(file, s, QStringLiteral("CounterRange"), d.counterRange);
  key.modulus = ReadIniInteger(file, s, QStringLiteral("Modulus"), d.modulus);
  // A missing field mixes with the defaults, but when the five together fail IsValid, the values
  // read are all dropped, not just the bad one.
  return key.IsValid() ? key : d;
}

}  // namespace zunt
