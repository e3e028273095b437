#pragma once
// A game or race name becomes one folder name. A name that could name a
// path instead (empty, "." or "..", or holding a separator, a colon or NUL)
// never does, nor one with control characters (a terminal would obey them
// when it is shown) or one longer than a file name can be.
#include <QString>

namespace zunt {

bool IsValidFolderName(const QString& name);
QString InvalidFolderNameText(const QString& name);
// The name with control characters written as \xNN, fit to be shown.
QString ShownName(const QString& name);
// The same for a message: its line breaks and tabs stay.
QString ShownText(const QString& text);
// The trimmed name; throws MyInvalid with InvalidFolderNameText otherwise.
QString CheckedFolderName(const QString& name);

}  // namespace zunt
