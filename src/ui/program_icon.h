#pragma once
// The program's icon as built into the executable, for a desktop where it
// is not installed in the icon theme.
#include <QIcon>

namespace zunt {

QIcon BuiltInIcon();

}  // namespace zunt
