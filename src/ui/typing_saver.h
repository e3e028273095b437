#pragma once
// What the player types into an editor is saved a moment after typing
// stops, and at least once a second while it goes on, so a crash loses
// less than a second of it; leaving the editor saves at once. One of these
// serves every editor of the window; the save itself is the editor's
// command.
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace zunt {

class Session;

class TypingSaver : public QObject {
 public:
  // The pause after the last keystroke, and the longest typed text waits.
  static constexpr int kPauseMs = 500;
  static constexpr int kLongestWaitMs = 1000;

  // The saver belongs to the editor and watches it leave.
  TypingSaver(Session& session, QWidget* editor, std::function<void(Session&)> save);
  void SaveWith(std::function<void(Session&)> save) { save_ = std::move(save); }
  // The player changed the editor's text.
  void Typed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Save();
  Session& s_;
  std::function<void(Session&)> save_;
  QTimer pause_;
  QTimer longest_;
  bool typed_ = false;
};

}  // namespace zunt
