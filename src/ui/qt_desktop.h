/*
 * Declares the implementation of Desktop that reaches the system through Qt and started processes.
 * Callers work through the Desktop interface, and apart from the stored locales the object holds
 * nothing, so its calls need no order.
 */
#pragma once
#include <optional>

#include "app/desktop.h"

namespace zunt {

// The desktop through Qt: xdg-open behind QDesktopServices, detached processes.
class QtDesktop : public Desktop {
 public:
  // False when the file does not exist or the opener reports failure.
  bool OpenDocument(const QString& path) override;
  bool OpenMailRequest(const QByteArray& encodedUrl) override;
  bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                    const QStringList& environment) override;
  int StartWatched(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   const QStringList& environment, int waitMs) override;
  int RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                 int timeoutMs, QString* output) override;
  // The full path of the program, or an empty string when it is not found.
  QString FindProgram(const QString& name) override;
  // Listed once a run.
  QStringList InstalledLocales() override;
  bool Notify(const QString& title, const QString& body) override;
  void SetClipboardText(const QString& text) override;
  QString ClipboardText() override;

 private:
  // Has no value until InstalledLocales is first called.
  std::optional<QStringList> locales_;
};

}  // namespace zunt
