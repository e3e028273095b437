#include "ui/program_icon.h"

#include <QCoreApplication>
#include <QHash>

// The icons live in this static library: naming their resources here makes
// the linker keep them in every program that shows one (outside the
// namespace, where the resource compiler defines its function).
static void LoadIconResources() {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  Q_UNUSED(loaded);
}

namespace zunt {

QIcon BuiltInIcon() {
  LoadIconResources();
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/48/io.zunt.Zunt.png"), QSize(48, 48));
  // Not the 256 pixels installed for the desktop's theme: the window keeps
  // its icon decoded for its whole run, and X is given every size it has.
  icon.addFile(QStringLiteral(":/icons/128/io.zunt.Zunt.png"), QSize(128, 128));
  return icon;
}

QIcon NavigatorIcon(const QString& name) {
  // Each bar shows the same nine: each is decoded once (adding a file
  // decodes it at once), and let go with the application.
  static QHash<QString, QIcon>* made = nullptr;
  if (!made) {
    LoadIconResources();
    made = new QHash<QString, QIcon>;
    qAddPostRoutine([] {
      delete made;
      made = nullptr;
    });
  }
  QIcon& icon = (*made)[name];
  if (icon.isNull())
    for (const int size : {16, 32})
      icon.addFile(QStringLiteral(":/icons/navigator/%1-%2.png").arg(name).arg(size), QSize(size, size));
  return icon;
}

}  // namespace zunt
