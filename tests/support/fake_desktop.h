#pragma once
// A recording Desktop: nothing is opened or started; programs "on PATH" are
// whatever the test puts into onPath.
#include <QMap>

#include <functional>

#include "app/desktop.h"
#include "app/run_and_wait.h"

namespace zunt::test {

class FakeDesktop : public Desktop {
 public:
  struct Started {
    QString program;
    QStringList arguments;
    QString workingFolder;
    QStringList environment;  // the settings over the program's environment
  };

  QStringList openedDocuments;
  QList<QByteArray> mailRequests;
  QList<Started> started;
  QMap<QString, QString> onPath;  // name -> full path
  QString clipboard;
  bool openSucceeds = true;
  bool mailSucceeds = true;  // false: no mail program takes a request
  bool startSucceeds = true;
  int watchedExit = 0;  // what a watched start reports

  bool OpenDocument(const QString& path) override {
    openedDocuments << path;
    return openSucceeds;
  }
  bool OpenMailRequest(const QByteArray& encodedUrl) override {
    mailRequests << encodedUrl;
    return mailSucceeds;
  }
  bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                    const QStringList& environment) override {
    started.append({program, arguments, workingFolder, environment});
    return startSucceeds;
  }
  int StartWatched(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   const QStringList& environment, int) override {
    started.append({program, arguments, workingFolder, environment});
    return watchedExit;
  }
  // Runs to the end: by default a real run, so archivers really work in tests.
  struct Ran {
    QString program;
    QStringList arguments;
  };
  QList<Ran> ran;
  std::function<int(const QString&, const QStringList&)> runner;
  int RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder, int timeoutMs,
                 QString* output) override {
    ran.append({program, arguments});
    if (runner) return runner(program, arguments);
    return RunAndWait(program, arguments, workingFolder, timeoutMs, output);
  }
  QString FindProgram(const QString& name) override { return onPath.value(name); }
  // A system with the Russian locale, unless the test says otherwise.
  QStringList locales{QStringLiteral("C"), QStringLiteral("C.utf8"), QStringLiteral("POSIX"),
                      QStringLiteral("ru_RU.utf8")};
  QStringList InstalledLocales() override { return locales; }
  struct Notice {
    QString title, body;
    bool operator==(const Notice&) const = default;
  };
  QList<Notice> notices;
  bool Notify(const QString& title, const QString& body) override {
    notices.append({title, body});
    return true;
  }
  void SetClipboardText(const QString& text) override { clipboard = text; }
  QString ClipboardText() override { return clipboard; }
};

}  // namespace zunt::test
