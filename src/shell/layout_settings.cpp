/*
 * Keeps the window's panel sizes in one ini section, with kLayoutKeys giving the order, names and
 * defaults that reading and writing share.
 */
#include "shell/layout_settings.h"

#include "app/ini_file.h"
#include "app/settings_keys.h"

#include <algorithm>
#include <iterator>

namespace zunt {

QList<int> ReadLayout(const QString& ini) {
  QList<int> sizes;
  for (const auto& k : settings::kLayoutKeys)
    sizes << ReadIniInteger(ini, settings::kLayoutSection, k.key, k.fallback);
  return sizes;
}

bool HasStoredLayout(const QString& ini) {
  // A key holds a size when it reads as a number whatever the default.
  return std::any_of(std::begin(settings::kLayoutKeys), std::end(settings::kLayoutKeys), [&ini](const auto& k) {
    // Reads with two different defaults: a stored 250 gives 250 twice, a missing key gives 0 and
    // 1.
    return ReadIniInteger(ini, settings::kLayoutSection, k.key, 0) ==
           ReadIniInteger(ini, settings::kLayoutSection, k.key, 1);
  });
}

void WriteLayout(const QString& ini, const QList<int>& sizes) {
  qsizetype i = 0;
  for (const auto& k : settings::kLayoutKeys) {
    // A short list is filled up with defaults; sizes beyond the keys are ignored.
    WriteIniInteger(ini, settings::kLayoutSection, k.key, i < sizes.size() ? sizes[i] : k.fallback);
    ++i;
  }
}

void ResetLayout(const QString& ini) { EraseIniSection(ini, settings::kLayoutSection); }

}  // namespace zunt
