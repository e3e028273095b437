#include "ui/typing_saver.h"

#include <QEvent>
#include <QWidget>

#include "commands/session/session.h"

namespace zunt {

TypingSaver::TypingSaver(Session& session, QWidget* editor, std::function<void(Session&)> save)
    : QObject(editor), s_(session), save_(std::move(save)) {
  for (QTimer* timer : {&pause_, &longest_}) {
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &TypingSaver::Save);
  }
  pause_.setInterval(kPauseMs);
  longest_.setInterval(kLongestWaitMs);
  editor->installEventFilter(this);
}

void TypingSaver::Typed() {
  typed_ = true;
  pause_.start();
  // Steady typing never pauses: the longest wait is not put off by keys.
  if (!longest_.isActive()) longest_.start();
}

bool TypingSaver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) Save();
  return QObject::eventFilter(watched, event);
}

void TypingSaver::Save() {
  pause_.stop();
  longest_.stop();
  // A command is running (its question may be open): it stored what was
  // typed before it began, and the records it is working on are its own
  // to store. What is typed still is saved once it has ended.
  if (s_.CommandRunning()) {
    if (typed_) pause_.start();
    return;
  }
  typed_ = false;
  RunCommand(s_, [this] { save_(s_); }, false);
}

}  // namespace zunt
