// The Qt form of the desktop seam against a real opener: an xdg-open on
// PATH that takes the request or fails as it does with no mail program.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/qt_desktop.h"

using namespace zunt;

class QtDesktopTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aMailRequestNoProgramTakesIsAFailure_data();
  void aMailRequestNoProgramTakesIsAFailure();
};

void QtDesktopTest::aMailRequestNoProgramTakesIsAFailure_data() {
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<bool>("opened");
  QTest::newRow("a mail program took it") << 0 << true;
  // xdg-open's "no method available" and "the action failed".
  QTest::newRow("no mail program chosen") << 3 << false;
  QTest::newRow("the mail program failed") << 4 << false;
}

void QtDesktopTest::aMailRequestNoProgramTakesIsAFailure() {
  QFETCH(int, exitCode);
  QFETCH(bool, opened);
  QTemporaryDir bin;
  QVERIFY(bin.isValid());
  const QString seen = bin.filePath(QStringLiteral("seen"));
  QFile opener(bin.filePath(QStringLiteral("xdg-open")));
  QVERIFY(opener.open(QIODevice::WriteOnly));
  opener.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\nexit %2\n").arg(seen).arg(exitCode).toUtf8());
  opener.close();
  opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

  QtDesktop desktop;
  const QByteArray request("mailto:gm@x.ru?Subject=Orders%20A%26B");
  const bool result = desktop.OpenMailRequest(request);
  qputenv("PATH", path);
  QCOMPARE(result, opened);
  QFile said(seen);
  QVERIFY(said.open(QIODevice::ReadOnly));
  QCOMPARE(said.readAll(), QByteArray("1|") + request);
}

QTEST_MAIN(QtDesktopTest)
#include "qt_desktop_test.moc"
