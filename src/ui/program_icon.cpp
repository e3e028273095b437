#include "ui/program_icon.h"

namespace zunt {

QIcon BuiltInIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/48/io.zunt.Zunt.png"), QSize(48, 48));
  icon.addFile(QStringLiteral(":/icons/256/io.zunt.Zunt.png"), QSize(256, 256));
  return icon;
}

QIcon NavigatorIcon(const QString& name) {
  QIcon icon;
  for (const int size : {16, 32})
    icon.addFile(QStringLiteral(":/icons/navigator/%1-%2.png").arg(name).arg(size), QSize(size, size));
  return icon;
}

}  // namespace zunt
