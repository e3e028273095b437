/*
 * Lists the files of a folder that fit a mask with '*' and '?', without regard to case. The mask
 * is cut at its last '/', the folder part is respelt as on disk, and each listed name is tested
 * against the rest. No state is kept between calls.
 */
#include "app/file_masks.h"

#include "app/case_paths.h"
#include "app/folder_listing.h"

namespace zunt {
namespace {

bool SameLetter(QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); }

bool Match(const QString& p, qsizetype pi, const QString& n, qsizetype ni) {
  // Greedy matching with backtracking to the last '*'.
  qsizetype starP = -1, starN = 0;
  while (ni < n.size()) {
    // A '*' in the pattern is kept out of the letter comparison, or a '*' in the name would use it
    // up as a plain letter.
    if (pi < p.size() && (p.at(pi) == u'?' || (p.at(pi) != u'*' && SameLetter(p.at(pi), n.at(ni))))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p.at(pi) == u'*') {
      starP = pi++;
      starN = ni;
    } else if (starP >= 0) {
      // The last '*' takes one more letter and matching resumes after it: "*ab" on "aab" fails at
      // the second 'a', then fits from there.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p.at(pi) == u'*') ++pi;
  return pi == p.size();
}

}  // namespace

bool MaskMatches(const QString& pattern, const QString& name) {
  if (pattern == QLatin1String("*.*")) return true;
  if (Match(pattern, 0, name, 0)) return true;
  // "name.*" also takes a name without any extension, as on the old system.
  if (pattern.endsWith(QLatin1String(".*")) && !name.contains(u'.'))
    return Match(pattern.left(pattern.size() - 2), 0, name, 0);
  return false;
}

SplitMask SplitFileMask(const QString& mask) {
  const qsizetype slash = mask.lastIndexOf(u'/');
  SplitMask split;
  // Without a '/', lastIndexOf gives -1, so the folder is empty and the whole mask is the pattern.
  split.folder = ResolveCasePath(mask.left(slash + 1));
  split.pattern = mask.mid(slash + 1);
  return split;
}

QStringList MatchingFiles(const QString& mask, HiddenFiles hidden) {
  const SplitMask split = SplitFileMask(mask);
  const bool all = hidden == HiddenFiles::Include;
  QStringList names = FolderEntryNames(split.folder, all ? ListedEntries::FilesAndSystem : ListedEntries::Files,
                                       all ? ListedHidden::Include : ListedHidden::Skip);
  names.removeIf([&](const QString& name) { return !MaskMatches(split.pattern, name); });
  SortIgnoringCase(names);
  return names;
}

}  // namespace zunt
