#pragma once
// File masks as the program writes them ("*.rep", "galrep.*", a plain file
// name): '*' and '?' only, matched without regard to letter case.
#include <QString>
#include <QStringList>

namespace zunt {

bool MaskMatches(const QString& pattern, const QString& name);

struct SplitMask {
  QString folder;   // with its trailing '/', resolved without regard to case
  QString pattern;  // the name part
};
SplitMask SplitFileMask(const QString& mask);

enum class HiddenFiles { Skip, Include };
// Names of the files (not folders) of the mask's folder that match it,
// sorted without regard to case.
QStringList MatchingFiles(const QString& mask, HiddenFiles hidden);

}  // namespace zunt
