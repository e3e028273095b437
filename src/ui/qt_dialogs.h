#pragma once
#include <QPointer>
#include <QWidget>

#include "app/dialogs.h"

namespace zunt {

// Message boxes and input boxes of Qt Widgets, owned by the main window.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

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
  std::optional<QString> SaveFile(const QString& caption, const QString& path, const QStringList& filters) override;
  std::unique_ptr<Progress> StartProgress(const QString& text, int total) override;
  void SetBusy(bool busy) override;
  void ProcessEvents() override;

 private:
  // The window a box belongs to: the topmost modal one when a dialog or a
  // progress window is open, so the box is on top of it and answerable.
  QWidget* Owner() const;
  QPointer<QWidget> owner_;
  int busyDepth_ = 0;
};

}  // namespace zunt
