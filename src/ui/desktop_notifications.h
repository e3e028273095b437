#pragma once
// Desktop notifications: the freedesktop notification service over the
// session bus, or the tray icon's message where no service runs.
#include <QString>

namespace zunt {

// False when neither is there.
bool ShowDesktopNotification(const QString& title, const QString& body);

}  // namespace zunt
