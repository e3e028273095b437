#pragma once
// The two ways a command ends early: a refusal by a rule (shown in a message
// box) and a failure of a file or the table store (shown in an error box).
#include <QString>
#include <stdexcept>

namespace zunt {

class ZuntError : public std::runtime_error {
 public:
  explicit ZuntError(const QString& text)
      : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// A rule refused the operation; the text is the Russian message to show.
class MyInvalid : public ZuntError {
 public:
  using ZuntError::ZuntError;
};

// A file or store operation failed; the text names what failed.
class FileError : public ZuntError {
 public:
  using ZuntError::ZuntError;
};

}  // namespace zunt
