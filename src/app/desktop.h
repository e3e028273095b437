#pragma once
// What the program asks of the desktop: open a document with its default
// program, open a mailto: request, start a program, use the clipboard.
#include <QString>
#include <QStringList>

namespace zunt {

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual bool OpenDocument(const QString& path) = 0;
  // The request in its encoded form (non-ASCII as UTF-8 percent escapes).
  virtual bool OpenMailRequest(const QByteArray& encodedUrl) = 0;
  // Starts without waiting; the program and each argument stay one word.
  // environment: "NAME=value" settings over the program's own (this
  // program's environment otherwise).
  virtual bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                            const QStringList& environment) = 0;
  // Starts without a shell and watches the start for at most waitMs (see
  // StartAndWatch): 0 started and running or done, an exit code when it
  // failed by then, -1 when it did not start.
  virtual int StartWatched(const QString& program, const QStringList& arguments, const QString& workingFolder,
                           const QStringList& environment, int waitMs) = 0;
  // Runs a program to its end (at most timeoutMs), for work the next step
  // needs done, such as unpacking; the exit code, or -1 when it could not
  // run or did not finish. output gets what it printed.
  virtual int RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                         int timeoutMs, QString* output) = 0;
  // The full path of a program found on PATH, or empty.
  virtual QString FindProgram(const QString& name) = 0;
  // The locales installed on the system, as "locale -a" names them
  // ("C.utf8", "ru_RU.utf8" ...); empty when they cannot be listed.
  virtual QStringList InstalledLocales() = 0;

  // A desktop notification, seen also while the window is minimised; false
  // when the desktop has no way to show one.
  virtual bool Notify(const QString& title, const QString& body) = 0;

  virtual void SetClipboardText(const QString& text) = 0;
  virtual QString ClipboardText() = 0;
};

}  // namespace zunt
