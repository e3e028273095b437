#pragma once
// A game or race name becomes one folder name. A name that could name a
// path instead (empty, "." or "..", or holding a separator, a colon or NUL)
// never does.
#include <QString>

namespace zunt {

bool IsValidFolderName(const QString& name);
QString InvalidFolderNameText(const QString& name);
// The trimmed name; throws MyInvalid with InvalidFolderNameText otherwise.
QString CheckedFolderName(const QString& name);

}  // namespace zunt
