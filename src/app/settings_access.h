#pragma once
// Typed reads and writes of the keys of settings_keys.h.
#include "app/settings_keys.h"
#include "texttools/cipher.h"

namespace zunt {

QString Read(const QString& file, const settings::TextKey& key);
int Read(const QString& file, const settings::IntKey& key);
bool Read(const QString& file, const settings::BoolKey& key);
void Write(const QString& file, const settings::TextKey& key, const QString& value);
void Write(const QString& file, const settings::IntKey& key, int value);
void Write(const QString& file, const settings::BoolKey& key, bool value);

// The cipher key of section "CIPHER"; missing or unusable values give the
// program's own key.
CipherKey ReadCipherKey(const QString& file);

}  // namespace zunt
