/*
 * Tries the session bus first and the tray icon when the bus, the service or the sending fails.
 * True means that the message was handed over, not that it was seen.
 */
#include "ui/desktop_notifications.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QIcon>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace zunt {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

bool NotifyOverBus(const QString& title, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // send() tells only whether the message was queued, so an absent service has to be noticed here
  // for the tray to get its turn.
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService)) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                     kService, QStringLiteral("Notify"));
  // app name, replaces id, icon, summary, body, actions, hints, timeout (-1:
  // the server's own).
  call << QStringLiteral("Zunt") << uint(0) << QStringLiteral("appointment-soon") << title << body << QStringList()
       << QVariantMap() << int(-1);
  // Not waited for: a slow notification server must not hold the clock.
  return bus.send(call);
}

bool NotifyInTray(const QString& title, const QString& body) {
  if (!QSystemTrayIcon::isSystemTrayAvailable() || !qApp) return false;
  // Made by the first call that gets this far and reused afterwards; its parent qApp deletes it.
  // Without a window icon the style's information icon is used, as the tray entry needs a picture.
  static QSystemTrayIcon* icon = [] {
    auto* tray = new QSystemTrayIcon(qApp);
    QIcon shown = QApplication::windowIcon();
    if (shown.isNull()) shown = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    tray->setIcon(shown);
    tray->setToolTip(QStringLiteral("Zunt"));
    return tray;
  }();
  icon->show();
  icon->showMessage(title, body, QSystemTrayIcon::Information);
  return true;
}

}  // namespace

bool ShowDesktopNotification(const QString& title, const QString& body) {
  return NotifyOverBus(title, body) || NotifyInTray(title, body);
}

}  // namespace zunt
