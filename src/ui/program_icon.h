#pragma once
// The program's icon as built into the executable, for a desktop where it
// is not installed in the icon theme.
#include <QIcon>

namespace zunt {

QIcon BuiltInIcon();
// A navigator button's icon, drawn for this program and built in (by its
// theme name: "go-first" ...). Never looked up in the icon theme: that
// lookup cost more than half of the window's start.
QIcon NavigatorIcon(const QString& name);

}  // namespace zunt
