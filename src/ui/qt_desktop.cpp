/*
 * Carries out the program's requests to the desktop. Documents and mail requests take the same
 * path: xdg-open is started and watched for kOpenerWatchMs, and only the result 0 counts as
 * success; where xdg-open is not found, QDesktopServices is used instead. The other methods hand
 * their arguments to the launch helpers or to Qt, and the list of locales is the only state kept
 * between calls.
 */
#include "ui/qt_desktop.h"

#include "app/launch.h"
#include "app/run_and_wait.h"
#include "ui/desktop_notifications.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zunt {

bool QtDesktop::OpenDocument(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return false;
  // xdg-open itself always starts; whether it could open the document shows
  // in its exit status a moment later.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  // The path is made absolute because the opener starts in the document's own folder: a relative
  // "docs/a.txt" would be looked for there as "docs/docs/a.txt".
  return StartAndWatch(opener, {file.absoluteFilePath()}, file.absolutePath(), kOpenerWatchMs) == 0;
}

bool QtDesktop::OpenMailRequest(const QByteArray& encodedUrl) {
  // As for documents: xdg-open starts even when no mail program is chosen,
  // and says so only in its exit status.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // StrictMode makes a malformed URL invalid, where the default mode would try to correct it.
  if (opener.isEmpty()) return QDesktopServices::openUrl(QUrl::fromEncoded(encodedUrl, QUrl::StrictMode));
  // The URL goes over still encoded, so its percent escapes reach the opener as they are.
  return StartAndWatch(opener, {QString::fromLatin1(encodedUrl)}, QString(), kOpenerWatchMs) == 0;
}

bool QtDesktop::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                                  const QStringList& environment) {
  return StartDetached(program, arguments, workingFolder, environment);
}

int QtDesktop::StartWatched(const QString& program, const QStringList& arguments, const QString& workingFolder,
                                 const QStringList& environment, int waitMs) {
  // The helper takes the waiting time before the environment, the other way round from this
  // method.
  return StartAndWatch(program, arguments, workingFolder, waitMs, environment);
}

QStringList QtDesktop::InstalledLocales() {
  // The optional tells "not read yet" from "read, and none found", so an empty list is not read
  // again.
  if (!locales_) locales_ = ReadInstalledLocales();
  return *locales_;
}

int QtDesktop::RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                          int timeoutMs, QString* output) {
  return RunAndWait(program, arguments, workingFolder, timeoutMs, output);
}

QString QtDesktop::FindProgram(const QString& name) {
  return QStandardPaths::findExecutable(name);
}

void QtDesktop::SetClipboardText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

QString QtDesktop::ClipboardText() { return QGuiApplication::clipboard()->text(); }

bool QtDesktop::Notify(const QString& title, const QString& body) { return ShowDesktopNotification(title, body); }

}  // namespace zunt
