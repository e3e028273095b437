// The Qt side of the notification seam against a notification service on a
// private session bus (the test runs under dbus-run-session): the call the
// desktop's notification server receives, and false where none runs.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

#include "ui/desktop_notifications.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

class FakeNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  QStringList received;

 public Q_SLOTS:
  uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
              const QStringList&, const QVariantMap&, int timeout) {
    received << QStringLiteral("%1|%2|%3|%4|%5").arg(app).arg(replaces).arg(summary, body).arg(timeout);
    return uint(received.size());
  }
};

}  // namespace

class DesktopNotificationsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void reachesTheNotificationServiceOrSaysItCannot();
};

void DesktopNotificationsTest::reachesTheNotificationServiceOrSaysItCannot() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) QSKIP("no session bus: run under dbus-run-session");
  // No service and, offscreen, no tray: nothing can show it.
  QVERIFY(!zunt::ShowDesktopNotification(QStringLiteral("Напоминальщик"), QStringLiteral("тест")));

  FakeNotificationServer server;
  QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                             QDBusConnection::ExportAllSlots));
  QVERIFY(bus.registerService(kService));
  QVERIFY(zunt::ShowDesktopNotification(QStringLiteral("Ход в игре Alpha"), QStringLiteral("сегодня в 18:00")));
  QTRY_COMPARE(server.received, QStringList{QStringLiteral("Zunt|0|Ход в игре Alpha|сегодня в 18:00|-1")});
}

QTEST_MAIN(DesktopNotificationsTest)
#include "desktop_notifications_test.moc"
