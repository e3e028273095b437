#include "reports/report_coding.h"

#include <algorithm>

#include "texttools/cp1251.h"

namespace zunt {
namespace {

// The head without a UTF-8 sequence its end cuts off.
QByteArrayView WithoutCutCharacter(QByteArrayView head) {
  const qsizetype size = head.size();
  for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
    const auto c = static_cast<unsigned char>(head[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    // A byte that leads no sequence is left for the validity check.
    const int length = c >= 0xF5 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    return length > back ? head.first(size - back) : head;
  }
  return head;
}

bool HasNonAscii(QByteArrayView bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Windows-1251 bytes of the text, or the first character the code page lacks.
void Recode(Utf8Report& report) {
  if (const auto missing = FirstCharacterNotInCp1251(report.text)) {
    report.missing = missing->character;
    return;
  }
  report.cp1251 = EncodeCp1251(report.text);
}

}  // namespace

bool LooksLikeUtf8(QByteArrayView head) {
  return HasNonAscii(head) && WithoutCutCharacter(head).isValidUtf8();
}

std::optional<Utf8Report> ReadUtf8Report(const QString& path) {
  const std::optional<FileHead> head = ReadFileHead(path, kCodingSniffBytes);
  if (!head) return std::nullopt;
  return ReadUtf8Report(path, *head);
}

std::optional<Utf8Report> ReadUtf8Report(const QString& path, const FileHead& head) {
  if (!LooksLikeUtf8(QByteArrayView(head.bytes).first(std::min(head.bytes.size(), kCodingSniffBytes))))
    return std::nullopt;
  // Only a file told to be UTF-8 is read whole.
  std::optional<QByteArray> whole = head.whole ? std::optional<QByteArray>(head.bytes) : ReadWholeFile(path);
  if (!whole || !QByteArrayView(*whole).isValidUtf8()) return std::nullopt;
  const QByteArray& bytes = *whole;
  Utf8Report report;
  report.text = QString::fromUtf8(bytes);
  // An editor's byte order mark is no part of the report.
  if (report.text.startsWith(QChar(0xFEFF))) report.text.remove(0, 1);
  Recode(report);
  return report;
}

Utf8Report Cp1251Report(const QString& text) {
  Utf8Report report;
  report.text = text;
  Recode(report);
  return report;
}

QString MissingCharacterText(const QString& character) { return QStringLiteral("в нем ") + NotInCp1251Text(character); }

}  // namespace zunt
