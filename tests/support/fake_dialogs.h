#pragma once
// A scripted Dialogs: answers come from queues filled by the test, and every
// text shown is recorded in order as "Kind: text".
#include <deque>
#include <functional>

#include "app/dialogs.h"

namespace zunt::test {

class FakeDialogs : public Dialogs {
 public:
  QStringList shown;
  std::deque<bool> okCancel;
  std::deque<Answer> yesNoCancel;
  std::deque<bool> yesNo;
  std::deque<std::optional<QString>> inputs;
  std::deque<std::optional<QString>> files;
  int busyDepth = 0;
  int eventsProcessed = 0;
  // Called while a message box stands open, with its text.
  std::function<void(const QString&)> onMessage;

  void Message(const QString& text) override;
  void ErrorBox(const QString& text) override;
  bool OkCancel(const QString& text, Kind kind) override;
  bool YesNo(const QString& text, Kind kind) override;
  Answer YesNoCancel(const QString& text, Kind kind) override;
  std::optional<QString> Input(const QString& caption, const QString& prompt,
                               const QString& initial, bool secret) override;
  std::optional<QString> OpenFile(const QString& caption, const QString& folder,
                                  const QStringList& filters) override;
  void Sound(Beep beep) override;
  // Answers of SaveFile; shown as "SaveFile: caption | path | filters".
  std::deque<std::optional<QString>> saveFiles;
  std::optional<QString> SaveFile(const QString& caption, const QString& path, const QStringList& filters) override;
  std::unique_ptr<Progress> StartProgress(const QString& text, int total) override;
  void SetBusy(bool busy) override;
  void ProcessEvents() override { ++eventsProcessed; }

  // What was shown apart from the progress lines.
  QStringList Said() const {
    QStringList said = shown;
    said.removeIf([](const QString& s) { return s.startsWith(QLatin1String("Progress")); });
    return said;
  }
};

}  // namespace zunt::test
