#pragma once
// The icons built into the executable: the program's own (the pictures
// installed in the icon theme too) and the navigator buttons'.
#include <QIcon>

namespace zunt {

QIcon BuiltInIcon();
// A navigator button's icon, drawn for this program and built in (by its
// theme name: "go-first" ...). Never looked up in the icon theme: that
// lookup cost more than half of the window's start.
QIcon NavigatorIcon(const QString& name);

}  // namespace zunt
