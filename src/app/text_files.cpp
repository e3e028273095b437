/*
 * Turns lines into file bytes and back. Writing joins the lines and encodes the whole text before
 * the atomic write begins, so a refused text leaves the file as it was. Reading picks the encoding
 * from the leading mark, then splits.
 */
#include "app/text_files.h"

#include "app/atomic_file.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// "в строке 2, в позиции 5", counted from 1 in characters as shown.
QString WhereInText(const QString& text, qsizetype at) {
  int line = 1, column = 1;
  for (qsizetype i = 0; i < at; ++i) {
    const QChar c = text.at(i);
    if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n'))) {
      ++line;
      column = 1;
    } else if (c != u'\r' && !c.isLowSurrogate()) {
      ++column;
    }
  }
  return QStringLiteral("в строке %1, в позиции %2").arg(line).arg(column);
}

}  // namespace

EncodedText EncodeTextFile(const QString& path, const QString& text, TextForm form) {
  const auto missing = FirstCharacterNotInCp1251(text);
  if (!missing) return {EncodeCp1251(text), TextEncoding::Cp1251};
  if (form == TextForm::Cp1251Only)
    throw NotInCp1251(QStringLiteral("Файл \"%1\" не записан: %2 %3")
                          .arg(path, WhereInText(text, missing->at), NotInCp1251Text(missing->character)));
  return {kUtf8Mark + text.toUtf8(), TextEncoding::Utf8};
}

QString DecodeTextFile(const QByteArray& bytes) {
  if (bytes.startsWith(kUtf8Mark)) {
    const QByteArrayView rest = QByteArrayView(bytes).sliced(kUtf8Mark.size());
    // Bytes that carry the mark but are not valid UTF-8 fall through to Windows-1251, mark
    // included, instead of being decoded with replacement characters.
    if (rest.isValidUtf8()) return QString::fromUtf8(rest);
  }
  return DecodeCp1251(bytes);
}

QStringList SplitTextLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    // Skips the LF of a CR LF pair, which would otherwise add an empty line.
    if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  // After a final break start equals n and nothing is added: "a", LF, LF gives "a" and one empty
  // line.
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QString JoinTextLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) {
    text += line;
    text += QLatin1String("\r\n");
  }
  return text;
}

std::optional<QStringList> ReadTextLines(const QString& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return SplitTextLines(DecodeTextFile(*bytes));
}

TextEncoding WriteTextLines(const QString& path, const QStringList& lines, FileAccess access, Durability durability,
                            Target target) {
  const EncodedText encoded = EncodeTextFile(path, JoinTextLines(lines), TextForm::Lossless);
  WriteFileAtomically(path, encoded.bytes, access, durability, target);
  return encoded.encoding;
}

void WriteCp1251TextLines(const QString& path, const QStringList& lines, FileAccess access) {
  WriteFileAtomically(path, EncodeTextFile(path, JoinTextLines(lines), TextForm::Cp1251Only).bytes, access);
}

}  // namespace zunt
