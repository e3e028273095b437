/*
 * Stands in for the user: a question is first recorded with its text, then answered from the front
 * of the queue the test filled for that kind of dialog. When the queue is empty the test fails,
 * but the caller still gets a refusing answer and runs on. Messages, sounds and progress take no
 * answer and go into the same list, so their order among the questions can be checked.
 */
#include "support/fake_dialogs.h"

#include <gtest/gtest.h>

namespace zunt::test {
namespace {

QString KindName(Dialogs::Kind kind) {
  switch (kind) {
    case Dialogs::Kind::Information: return QStringLiteral("information");
    case Dialogs::Kind::Confirmation: return QStringLiteral("confirmation");
    case Dialogs::Kind::Warning: return QStringLiteral("warning");
    case Dialogs::Kind::Error: return QStringLiteral("error");
  }
  // Reached only by a value outside the enumeration; the switch has no default, so compilers can
  // warn of a kind left out.
  return {};
}

// The fallback is what a user who declines would give: false, Cancel or no value.
template <typename T>
T Next(std::deque<T>& queue, const QString& asked, T fallback) {
  if (queue.empty()) {
    // Unlike FAIL, this does not return, so it can be used in a function that has a result.
    ADD_FAILURE() << "unscripted question: " << asked.toStdString();
    return fallback;
  }
  T answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

}  // namespace

void FakeDialogs::Message(const QString& text) {
  shown << QStringLiteral("Message: ") + text;
  // Recorded first, so the callback already finds the text in the list.
  if (onMessage) onMessage(text);
}

void FakeDialogs::ErrorBox(const QString& text) { shown << QStringLiteral("ErrorBox: ") + text; }

bool FakeDialogs::OkCancel(const QString& text, Kind kind) {
  shown << QStringLiteral("OkCancel(%1): %2").arg(KindName(kind), text);
  return Next(okCancel, text, false);
}

bool FakeDialogs::YesNo(const QString& text, Kind kind) {
  shown << QStringLiteral("YesNo(%1): %2").arg(KindName(kind), text);
  return Next(yesNo, text, false);
}

Dialogs::Answer FakeDialogs::YesNoCancel(const QString& text, Kind kind) {
  shown << QStringLiteral("YesNoCancel(%1): %2").arg(KindName(kind), text);
  return Next(yesNoCancel, text, Answer::Cancel);
}

std::optional<QString> FakeDialogs::Input(const QString& caption, const QString& prompt,
                                          const QString& initial, bool secret) {
  shown << QStringLiteral("Input%1: %2 | %3 | %4").arg(secret ? QStringLiteral("(secret)") : QString(), caption, prompt, initial);
  // The type is spelled out because std::nullopt alone would not match the queue's. A queued empty
  // value is a scripted cancel and no failure.
  return Next<std::optional<QString>>(inputs, caption, std::nullopt);
}

std::optional<QString> FakeDialogs::OpenFile(const QString& caption, const QString& folder,
                                             const QStringList& filters) {
  shown << QStringLiteral("OpenFile: %1 | %2 | %3").arg(caption, folder, filters.join(u';'));
  return Next<std::optional<QString>>(files, caption, std::nullopt);
}

std::optional<QString> FakeDialogs::SaveFile(const QString& caption, const QString& path,
                                             const QStringList& filters) {
  shown << QStringLiteral("SaveFile: %1 | %2 | %3").arg(caption, path, filters.join(u';'));
  return Next<std::optional<QString>>(saveFiles, caption, std::nullopt);
}

void FakeDialogs::Sound(Beep beep) {
  shown << (beep == Beep::Error ? QStringLiteral("Beep: error") : QStringLiteral("Beep: default"));
}

namespace {
// The end is recorded on destruction, with the last step reported or 0 if there was none. It
// refers to the dialogs' own list, so it must not outlive them.
class FakeProgress : public Dialogs::Progress {
 public:
  explicit FakeProgress(QStringList& shown) : shown_(shown) {}
  void Step(int done) override { last_ = done; }
  ~FakeProgress() override { shown_ << QStringLiteral("Progress done: %1").arg(last_); }

 private:
  QStringList& shown_;
  int last_ = 0;
};
}  // namespace

std::unique_ptr<Dialogs::Progress> FakeDialogs::StartProgress(const QString& text, int total) {
  shown << QStringLiteral("Progress: %1 (%2)").arg(text).arg(total);
  return std::make_unique<FakeProgress>(shown);
}

// Counts depth, so nested calls balance back to 0 and an extra release shows as a negative number.
void FakeDialogs::SetBusy(bool busy) { busyDepth += busy ? 1 : -1; }

}  // namespace zunt::test
