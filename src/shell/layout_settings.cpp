#include "shell/layout_settings.h"

#include "app/ini_file.h"
#include "app/settings_keys.h"

namespace zunt {

QList<int> ReadLayout(const QString& ini) {
  QList<int> sizes;
  for (const auto& k : settings::kLayoutKeys)
    sizes << ReadIniInteger(ini, settings::kLayoutSection, k.key, k.fallback);
  return sizes;
}

void WriteLayout(const QString& ini, const QList<int>& sizes) {
  qsizetype i = 0;
  for (const auto& k : settings::kLayoutKeys) {
    WriteIniInteger(ini, settings::kLayoutSection, k.key, i < sizes.size() ? sizes[i] : k.fallback);
    ++i;
  }
}

void ResetLayout(const QString& ini) { EraseIniSection(ini, settings::kLayoutSection); }

}  // namespace zunt
