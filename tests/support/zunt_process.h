#pragma once
// The real zunt program run by a test, as a mail filter, cron or the player
// runs it: a verb without a display, or the window offscreen. The test
// program defines ZUNT_BINARY, the program's path.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <optional>

#include <gtest/gtest.h>

namespace zunt::test::process {

struct Ran {
  int status = -1;
  QString out, err;
};

// Without a display, in the C locale (as cron runs it): what zunt prints is
// UTF-8 all the same.
inline QProcessEnvironment ZuntEnvironment(const QString& runtime, const QString& lockWaitMs = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!runtime.isEmpty()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  env.remove(QStringLiteral("DISPLAY"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  if (lockWaitMs.isEmpty())
    env.remove(QStringLiteral("ZUNT_LOCK_WAIT_MS"));
  else
    env.insert(QStringLiteral("ZUNT_LOCK_WAIT_MS"), lockWaitMs);
  return env;
}

inline Ran Finished(QProcess& p) {
  EXPECT_TRUE(p.waitForFinished(120000));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline Ran Zunt(const QStringList& arguments, const QString& runtime = {}, qint64 fileSizeLimitKb = 0,
         const std::optional<QByteArray>& input = std::nullopt, const QString& lockWaitMs = {}) {
  QProcess p;
  p.setProcessEnvironment(ZuntEnvironment(runtime, lockWaitMs));
  if (fileSizeLimitKb > 0) {
    // Writes past the limit fail with EFBIG instead of killing the process.
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"),
                                               QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(fileSizeLimitKb),
                                               QStringLiteral(ZUNT_BINARY)} +
                                        arguments);
  } else {
    p.start(QStringLiteral(ZUNT_BINARY), arguments);
  }
  if (input) {
    p.write(*input);
    p.closeWriteChannel();
  }
  return Finished(p);
}

// A window, offscreen, started as the program with the arguments (zunt
// itself, or a tool that runs it) in the environment: true once the socket
// it listens on for handed-over verbs is there.
inline bool StartWindowAs(QProcess& window, const QString& program, const QStringList& arguments,
                          QProcessEnvironment env, const QString& socket) {
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  window.setProcessEnvironment(env);
  window.start(program, arguments);
  if (!window.waitForStarted()) return false;
  for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) QThread::msleep(100);
  return QFileInfo::exists(socket);
}

// The real program's window on the workspace.
inline bool StartWindow(QProcess& window, const QString& workspace, const QString& runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  return StartWindowAs(window, QStringLiteral(ZUNT_BINARY), {QStringLiteral("--workspace"), workspace}, env,
                       QDir(workspace).filePath(QStringLiteral("Zunt.socket")));
}

// One statement on the workspace's SQLite file, over a connection of the
// test's own (no program runs meanwhile); the first column of its rows.
inline QStringList StoreSql(const QString& workspace, const QString& sql) {
  const QString connection = QStringLiteral("test-store-reader");
  QStringList rows;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(workspace + QStringLiteral("Zunt.db"));
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next()) rows << q.value(0).toString();
  }
  QSqlDatabase::removeDatabase(connection);
  return rows;
}

}  // namespace zunt::test::process
