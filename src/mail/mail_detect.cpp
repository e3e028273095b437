#include "mail/mail_detect.h"

#include <QList>

namespace zunt {
namespace {

// Lines past these are not looked at: a message's usual fields come first.
constexpr int kLinesLooked = 16;
constexpr int kFieldsForAKnownName = 8;

bool IsFieldNameChar(char c) { return c > ' ' && c < 127 && c != ':'; }

// The field name of a header line, or empty when the line is not one.
QByteArray FieldName(const QByteArray& line) {
  int colon = 0;
  while (colon < line.size() && IsFieldNameChar(line[colon])) ++colon;
  if (colon == 0 || colon >= line.size() || line[colon] != ':') return {};
  return line.left(colon).toLower();
}

bool IsKnownField(const QByteArray& name) {
  static const QList<QByteArray> known = {"from",     "subject",     "date",        "message-id",
                                          "received", "return-path", "mime-version"};
  return known.contains(name);
}

}  // namespace

bool LooksLikeMailMessage(const QByteArray& head) {
  QList<QByteArray> lines = head.split('\n');
  // A head cut from a longer file may end inside a line.
  if (!head.endsWith('\n') && lines.size() > 1) lines.removeLast();
  int at = 0;
  while (at < lines.size() && lines[at].trimmed().isEmpty()) ++at;
  int fields = 0;
  bool known = false;
  for (int looked = 0; at < lines.size() && looked < kLinesLooked; ++at, ++looked) {
    QByteArray line = lines[at];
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
