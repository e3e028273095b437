#pragma once
// A hint written into the empty area of a list while the list has no rows,
// so a new player sees where to begin.
#include <QString>

class QAbstractItemView;

namespace zunt {

void ShowHintWhileEmpty(QAbstractItemView* view, const QString& text, const QString& objectName);

}  // namespace zunt
