#include "ui/program_icon.h"

namespace zunt {

QIcon BuiltInIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/48/io.zunt.Zunt.png"), QSize(48, 48));
  icon.addFile(QStringLiteral(":/icons/256/io.zunt.Zunt.png"), QSize(256, 256));
  return icon;
}

}  // namespace zunt
