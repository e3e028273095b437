// The dBASE reader on any bytes as a table, with a memo file beside it when
// the input holds the separator below: the table comes before it, the memo
// file after it.
#include <QFile>
#include <QVariant>

#include "app/errors.h"
#include "database/dbase_reader.h"
#include "fuzz_files.h"

using namespace zunt;

namespace {
constexpr char kMemoSeparator[] = "\n--DBT--\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  static const QString table = fuzz::ScratchFolder() + QStringLiteral("/input.dbf");
  // Upper case: the reader must find it whatever its letter case.
  static const QString memo = fuzz::ScratchFolder() + QStringLiteral("/INPUT.DBT");

  const qsizetype cut = bytes.indexOf(kMemoSeparator);
  fuzz::WriteFileOrDie(table, cut < 0 ? bytes : bytes.left(cut));
  if (cut < 0)
    QFile::remove(memo);
  else
    fuzz::WriteFileOrDie(memo, bytes.mid(cut + qsizetype(sizeof kMemoSeparator) - 1));

  try {
    const DbfTable read = ReadDbfTable(table);
    for (const QVariantList& record : read.records) {
      if (record.size() != read.fields.size())
        fuzz::Fail(QStringLiteral("a record of %1 values for %2 fields").arg(record.size()).arg(read.fields.size()));
      for (const QVariant& value : record) value.toString();
    }
  } catch (const FileError&) {
    // The documented answer to a broken table.
  }
  return 0;
}
