#include "mail/mail_detect.h"

#include <QByteArrayView>
#include <QList>

namespace zunt {
namespace {

// Lines past these are not looked at: a message's usual fields come first.
constexpr int kLinesLooked = 16;
constexpr int kFieldsForAKnownName = 8;

bool IsFieldNameChar(char c) { return c > ' ' && c < 127 && c != ':'; }

// The field name of a header line, or empty when the line is not one.
QByteArray FieldName(QByteArrayView line) {
  qsizetype colon = 0;
  while (colon < line.size() && IsFieldNameChar(line[colon])) ++colon;
  if (colon == 0 || colon >= line.size() || line[colon] != ':') return {};
  return line.first(colon).toByteArray().toLower();
}

// Nothing but white space (as QByteArray::trimmed takes it).
bool IsBlankLine(QByteArrayView line) {
  for (const char c : line)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return false;
  return true;
}

// The lines of a head as split at '\n'; a last one that the head's end
// cuts off (after an earlier line) is not a line.
class HeadLines {
 public:
  explicit HeadLines(const QByteArray& head) : head_(head) {}
  bool Next(QByteArrayView& line) {
    if (done_) return false;
    const qsizetype end = head_.indexOf('\n', at_);
    if (end >= 0) {
      line = QByteArrayView(head_).sliced(at_, end - at_);
      at_ = end + 1;
      return true;
    }
    done_ = true;
    if (at_ > 0 && at_ < head_.size()) return false;
    line = QByteArrayView(head_).sliced(at_);
    return true;
  }

 private:
  const QByteArray& head_;
  qsizetype at_ = 0;
  bool done_ = false;
};

bool IsKnownField(const QByteArray& name) {
  static const QList<QByteArray> known = {"from",     "subject",     "date",        "message-id",
                                          "received", "return-path", "mime-version"};
  return known.contains(name);
}

}  // namespace

bool LooksLikeMailMessage(const QByteArray& head) {
  // The head's lines one at a time, as many as are looked at, not split
  // all at once: every report of an import passes here.
  HeadLines lines(head);
  QByteArrayView line;
  bool more = lines.Next(line);
  while (more && IsBlankLine(line)) more = lines.Next(line);
  int fields = 0;
  bool known = false;
  for (int looked = 0; more && looked < kLinesLooked; more = lines.Next(line), ++looked) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) break;  // the end of the header
    if (line[0] == ' ' || line[0] == '\t') {
      if (fields == 0) return false;  // a continuation needs a field before it
      continue;
    }
    const QByteArray name = FieldName(line);
    if (name.isEmpty()) return false;
    if (++fields <= kFieldsForAKnownName && IsKnownField(name)) known = true;
  }
  return known;
}

bool LooksLikeMbox(const QByteArray& head) { return head.startsWith("From "); }

}  // namespace zunt
