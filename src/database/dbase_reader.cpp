/*
 * Reads a dBASE table and its memo file whole into memory and returns the fields and the records
 * not marked as deleted. ReadDbfTable checks the header, the field descriptions and the extent of
 * the records first, so the record loop can take bytes without further tests. Each raw field then
 * goes to the converter for its type. Damage to the structure or to a memo reference throws
 * FileError, while an unreadable date or number only becomes a null value.
 */
#include "database/dbase_reader.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>

#include "app/case_paths.h"
#include "app/errors.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

constexpr unsigned char kDbase3WithMemo = 0x83;
constexpr qsizetype kDescriptorSize = 32;
constexpr int kDefaultBlockSize = 512;

[[noreturn]] void Fail(const QString& path, const QString& why) {
  throw FileError(QStringLiteral("Ошибка чтения файла : \"%1\" (%2)").arg(path, why));
}

QByteArray ReadWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(path, QStringLiteral("файл не открывается"));
  QByteArray data = file.readAll();
  // readAll returns what it got even when reading breaks off, so only the error state tells a cut
  // file from a whole one.
  if (file.error() != QFileDevice::NoError) Fail(path, QStringLiteral("файл не читается"));
  return data;
}

// Callers check the bounds first.
quint16 U16(const QByteArray& data, qsizetype at) {
  // Through uchar because char may be signed, and a byte such as 0xFF would then spread its sign
  // over the high bits. The low byte comes first: 0x21 0x01 gives 289.
  return quint16(uchar(data[at]) | uchar(data[at + 1]) << 8);
}
// Each byte is widened before the shift; as a plain int, 0x80 shifted by 24 would not fit.
quint32 U32(const QByteArray& data, qsizetype at) {
  return quint32(uchar(data[at])) | quint32(uchar(data[at + 1])) << 8 | quint32(uchar(data[at + 2])) << 16 |
         quint32(uchar(data[at + 3])) << 24;
}

// Writers pad with spaces, a few with NUL bytes.
bool IsPad(char c) { return c == ' ' || c == '\0'; }

// Cuts the end only: leading spaces of a character field are part of its text. TrimPad cuts both
// ends for the other types.
QByteArray ChopPad(QByteArray bytes) {
  qsizetype end = bytes.size();
  while (end > 0 && IsPad(bytes[end - 1])) --end;
  bytes.truncate(end);
  return bytes;
}

QByteArray TrimPad(const QByteArray& bytes) {
  QByteArray chopped = ChopPad(bytes);
  qsizetype start = 0;
  while (start < chopped.size() && IsPad(chopped[start])) ++start;
  return chopped.mid(start);
}

class MemoFile {
 public:
  MemoFile(QString path, QByteArray data, bool dbase3) : path_(std::move(path)), data_(std::move(data)) {
    // dBASE III memo files have fixed blocks; later ones store the size.
    if (!dbase3 && data_.size() >= 22) {
      // Takes bytes 20 and 21, hence the test for 22 bytes. A stored 0 keeps the default of 512.
      const int stored = U16(data_, 20);
      if (stored != 0) blockSize_ = stored;
    }
  }

  QString Text(quint64 block) const {
    if (block == 0) return {};  // block 0 is the file header, never a memo
    // With blocks of 512 bytes, block 3 starts at byte 1536.
    const quint64 start = block * quint64(blockSize_);
    const quint64 size = quint64(data_.size());
    if (start >= size) Fail(path_, QStringLiteral("блок %1 за концом файла").arg(block));
    const qsizetype at = qsizetype(start);
    if (start + 8 <= size && uchar(data_[at]) == 0xFF && uchar(data_[at + 1]) == 0xFF &&
        uchar(data_[at + 2]) == 0x08 && uchar(data_[at + 3]) == 0x00) {
      // The stored length counts the 8 bytes of the block header.
      const quint64 length = U32(data_, at + 4);
      // A length of 7 would ask mid() for -1 bytes, which means everything to the end of the file.
      if (length < 8 || start + length > size)
        Fail(path_, QStringLiteral("неверная длина примечания в блоке %1").arg(block));
      return DecodeCp1251(data_.mid(at + 8, qsizetype(length) - 8));
    }
    // Without the block header the text runs to the 0x1A mark, or to the end of the file when
    // there is none.
    qsizetype end = data_.indexOf('\x1A', at);
    if (end < 0) end = data_.size();
    return DecodeCp1251(data_.mid(at, end - at));
  }

 private:
  QString path_;
  QByteArray data_;
  int blockSize_ = kDefaultBlockSize;
};

struct Layout {
  DbfField field;
  qsizetype offset;  // from the start of the record, past the deletion flag
};

QString MemoPathFor(const QString& dbfPath) {
  const QFileInfo info(dbfPath);
  return ResolveCasePath(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".DBT"));
}

quint64 MemoBlock(const QByteArray& raw, const QString& dbfPath, const QString& field) {
  // A few writers keep the block number as 4 binary bytes; digits and spaces
  // in all 4 would make an absurd block, so those are read as text.
  if (raw.size() == 4) {
    // "  12" passes as text and gives block 12; the bytes 05 00 00 00 do not, since 05 is neither
    // digit nor padding, and give block 5.
    bool text = true;
    for (char c : raw) text = text && (IsPad(c) || (c >= '0' && c <= '9'));
    if (!text) return U32(raw, 0);
  }
  const QByteArray digits = TrimPad(raw);
  // A blank reference means no memo: MemoFile::Text answers block 0 with an empty string.
  if (digits.isEmpty()) return 0;
  for (char c : digits)
    if (c < '0' || c > '9') Fail(dbfPath, QStringLiteral("неверный номер блока в поле %1").arg(field));
  bool ok = false;
  const quint64 block = digits.toULongLong(&ok);
  // Only digits are left at this point, so this catches a number too large for 64 bits.
  if (!ok) Fail(dbfPath, QStringLiteral("неверный номер блока в поле %1").arg(field));
  return block;
}

// Expects yyyyMMdd: "20010305" is 5 March 2001. Blank text and impossible days such as "20010230"
// give null, not an error.
QVariant DateValue(const QByteArray& raw) {
  const QByteArray text = TrimPad(raw);
  if (text.size() != 8) return {};
  for (char c : text)
    if (c < '0' || c > '9') return {};
  const QDate date(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
  return date.isValid() ? QVariant(date) : QVariant();
}

// A blank field is null and not 0, so a missing number can be told from a zero.
QVariant NumberValue(const QByteArray& raw) {
  const QByteArray text = TrimPad(raw);
  if (text.isEmpty()) return {};
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? QVariant(value) : QVariant();
}

QVariant FlagValue(const QByteArray& raw) {
  const QByteArray text = TrimPad(raw);
  // A blank flag counts as false, where a blank number or date would be null.
  if (text.isEmpty()) return false;
  switch (text[0]) {
    case 'T': case 't': case 'Y': case 'y': return true;
    default: return false;  // F, N, '?' and anything unknown
  }
}

}  // namespace

DbfTable ReadDbfTable(const QString& dbfPath) {
  const QByteArray data = ReadWhole(dbfPath);
  if (data.size() < kDescriptorSize) Fail(dbfPath, QStringLiteral("заголовок обрезан"));
  const unsigned char version = uchar(data[0]);
  const quint32 count = U32(data, 4);
  const qsizetype headerLength = U16(data, 8);
  const qsizetype recordLength = U16(data, 10);
  // A header of exactly 32 bytes has no room for a field description, so it is refused too.
  if (headerLength <= kDescriptorSize || headerLength > data.size())
    Fail(dbfPath, QStringLiteral("заголовок обрезан"));

  QList<Layout> layout;
  qsizetype offset = 1;  // byte 0 of a record is the deletion flag
  for (qsizetype pos = kDescriptorSize; pos < headerLength && data[pos] != '\x0D'; pos += kDescriptorSize) {
    // Must come before the bytes of the description are read below.
    if (pos + kDescriptorSize > headerLength) Fail(dbfPath, QStringLiteral("описание полей обрезано"));
    const char* d = data.constData() + pos;
    // The name takes up to 11 bytes and may fill them without a closing NUL, so its length is
    // bounded.
    DbfField field{QString::fromLatin1(d, qstrnlen(d, 11)).trimmed(), d[11], uchar(d[16]), uchar(d[17])};
    // Fields of 10 and 8 bytes get offsets 1 and 11 and need a record of at least 19. As the
    // offset starts at 1, a record length of 0 fails here as well.
    if (offset + field.length > recordLength)
      Fail(dbfPath, QStringLiteral("поле %1 выходит за пределы записи").arg(field.name));
    layout.append({field, offset});
    offset += field.length;
  }
  if (layout.isEmpty()) Fail(dbfPath, QStringLiteral("нет описаний полей"));
  // Worked out in 64 bits, because a 32-bit count times a 16-bit length can exceed 32 bits.
  if (qint64(headerLength) + qint64(count) * qint64(recordLength) > qint64(data.size()))
    Fail(dbfPath, QStringLiteral("записи выходят за конец файла"));

  std::optional<MemoFile> memo;
  // The memo file is required only when there is a memo field, and one file serves them all. The
  // 'M' case below relies on it being loaded here.
  for (const Layout& l : layout) {
    if (l.field.type != 'M') continue;
    const QString memoPath = MemoPathFor(dbfPath);
    if (!QFileInfo(memoPath).isFile()) Fail(dbfPath, QStringLiteral("нет файла примечаний \"%1\"").arg(memoPath));
    memo.emplace(memoPath, ReadWhole(memoPath), version == kDbase3WithMemo);
    break;
  }

  DbfTable table;
  for (const Layout& l : layout) table.fields.append(l.field);
  for (quint32 i = 0; i < count; ++i) {
    const qsizetype start = headerLength + qsizetype(i) * recordLength;
    // Deleted records are skipped, so the result can hold fewer than the header's count.
    if (data[start] == '*') continue;
    QVariantList record;
    record.reserve(layout.size());
    for (const Layout& l : layout) {
      const QByteArray raw = data.mid(start + l.offset, l.field.length);
      switch (l.field.type) {
        case 'C': record.append(DecodeCp1251(ChopPad(raw))); break;
        case 'N':
        case 'F': record.append(NumberValue(raw)); break;
        case 'D': record.append(DateValue(raw)); break;
        case 'L': record.append(FlagValue(raw)); break;
        case 'M': record.append(memo->Text(MemoBlock(raw, dbfPath, l.field.name))); break;
        default: record.append(DecodeCp1251(TrimPad(raw))); break;
      }
    }
    table.records.append(record);
  }
  return table;
}

}  // namespace zunt
