#include "ui/qt_desktop.h"

#include "app/run_and_wait.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zunt {

bool QtDesktop::OpenDocument(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDesktop::OpenMailRequest(const QByteArray& encodedUrl) {
  return QDesktopServices::openUrl(QUrl::fromEncoded(encodedUrl, QUrl::StrictMode));
}

bool QtDesktop::StartProgram(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) {
  return QProcess::startDetached(program, arguments, workingFolder);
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

}  // namespace zunt
