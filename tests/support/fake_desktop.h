#pragma once
// A recording Desktop: nothing is opened or started; programs "on PATH" are
// whatever the test puts into onPath.
#include <QMap>

#include "app/desktop.h"

namespace zunt::test {

class FakeDesktop : public Desktop {
 public:
  struct Started {
    QString program;
    QStringList arguments;
    QString workingFolder;
  };

  QStringList openedDocuments;
  QList<QByteArray> mailRequests;
  QList<Started> started;
  QMap<QString, QString> onPath;  // name -> full path
  QString clipboard;
  bool openSucceeds = true;
  bool startSucceeds = true;

  bool OpenDocument(const QString& path) override {
    openedDocuments << path;
    return openSucceeds;
  }
  bool OpenMailRequest(const QByteArray& encodedUrl) override {
    mailRequests << encodedUrl;
    return true;
  }
  bool StartProgram(const QString& program, const QStringList& arguments,
                    const QString& workingFolder) override {
    started.append({program, arguments, workingFolder});
    return startSucceeds;
  }
  QString FindProgram(const QString& name) override { return onPath.value(name); }
  void SetClipboardText(const QString& text) override { clipboard = text; }
  QString ClipboardText() override { return clipboard; }
};

}  // namespace zunt::test
