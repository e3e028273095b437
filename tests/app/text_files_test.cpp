/*
 * Checks how text files are split into lines, encoded, written and read back. Lines pass through
 * SplitTextLines and JoinTextLines, and their bytes through EncodeTextFile and DecodeTextFile,
 * which choose between Windows-1251 and UTF-8 with a byte-order mark. The file tests run the same
 * path against a temporary folder and also check that a write that fails or is refused leaves the
 * disk as it was.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/errors.h"
#include "app/text_files.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

// A line end closes a line and does not open another: "a\r\nb\r\n" and "a\nb" both give two lines,
// and empty text gives none.
TEST(TextLines, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    QString text;
    QStringList lines;
  } cases[] = {
      {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("a\rb\r"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("\r\n\r\nx"), {QString(), QString(), QStringLiteral("x")}},
      {QStringLiteral("a\n\nb\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QString(), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text.toStdString();
  // Joining puts CR LF after the last line as well, so a final empty line is not lost when the
  // text is split again.
  EXPECT_EQ(JoinTextLines({QStringLiteral("a"), QString()}), QStringLiteral("a\r\n\r\n"));
}

// The 254 bytes include 0x98, which Windows-1251 leaves undefined; it must survive as well.
TEST(TextLines, WriteAndReadRoundTripEveryByteButLineEnds) {
  test::TempFolder dir;
  QByteArray bytes;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes.append(char(b));
  dir.Write(QStringLiteral("in.txt"), bytes + "\r\nlast");
  const auto lines = ReadTextLines(dir(QStringLiteral("in.txt")));
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2);
  // One character per byte shows that the bytes were read as Windows-1251.
  EXPECT_EQ(lines->at(0).size(), 254);
  WriteTextLines(dir(QStringLiteral("out.txt")), *lines);
  // "last" had no line end in the input and gains one, the one difference from what was read.
  EXPECT_EQ(dir.Read(QStringLiteral("out.txt")), bytes + "\r\nlast\r\n");
}

// A missing file gives no value, which callers can tell from an empty file's empty list.
TEST(TextLines, MissingFileReadsNothing) {
  test::TempFolder dir;
  EXPECT_FALSE(ReadTextLines(dir(QStringLiteral("none.txt"))).has_value());
}

TEST(TextLines, FailedWritesNameTheFileAndKeepTheOldContent) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("keep.txt"), "old\r\n");
  dir.Write(QStringLiteral("plain"), "a file, not a folder");
  QFile::setPermissions(dir(QStringLiteral("keep.txt")), QFileDevice::ReadOwner);
  // Two different failures: a file without write permission, and a path whose parent is a plain
  // file, so that nothing can be created under it.
  for (const QString& target : {dir(QStringLiteral("keep.txt")), dir(QStringLiteral("plain/x.txt"))}) {
    try {
      WriteTextLines(target, {QStringLiteral("new")});
      ADD_FAILURE() << "no error for " << target.toStdString();
    } catch (const FileError& e) {
      EXPECT_TRUE(e.text().contains(target)) << e.text().toStdString();
    }
  }
  EXPECT_EQ(dir.Read(QStringLiteral("keep.txt")), QByteArray("old\r\n"));
}

// Text Windows-1251 holds is written in it; other text goes whole into UTF-8
// after a byte-order mark, or is refused for a file the server reads, with
// the character and its line and column. Every form reads back as written.
TEST(TextFiles, NoCharacterIsLostOrChangedSilently) {
  const QByteArray mark("\xEF\xBB\xBF");
  const struct {
    const char* title;
    QString text;
    QByteArray lossless;  // the bytes written
    const char* refusal;  // for Cp1251Only; empty when it fits
  } cases[] = {
      {"Windows-1251", QStringLiteral("Пароль №1 «ё»\r\n"), QByteArray("\xCF\xE0\xF0\xEE\xEB\xFC \xB9\x31 \xAB\xB8\xBB\r\n"), ""},
      {"a Latin letter it lacks", QStringLiteral("#order G Müller turn 3\r\n"),
       mark + QByteArray("#order G M\xC3\xBCller turn 3\r\n"),
       "Файл \"F\" не записан: в строке 1, в позиции 11 знак «ü» (U+00FC), которого нет в кодировке Windows-1251"},
      {"on a later line, after a surrogate pair", QStringLiteral("a\r\n\U0001F600b\u2605\r\n"),
       mark + QByteArray("a\r\n\xF0\x9F\x98\x80" "b\xE2\x98\x85\r\n"),
       "Файл \"F\" не записан: в строке 2, в позиции 1 знак «\U0001F600» (U+1F600), которого нет в кодировке Windows-1251"},
      {"after lone CR and LF line ends", QStringLiteral("a\rb\nc\u0101"), mark + QByteArray("a\rb\nc\xC4\x81"),
       "Файл \"F\" не записан: в строке 3, в позиции 2 знак «\u0101» (U+0101), которого нет в кодировке Windows-1251"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const EncodedText lossless = EncodeTextFile(QStringLiteral("F"), c.text, TextForm::Lossless);
    EXPECT_EQ(lossless.bytes, c.lossless);
    EXPECT_EQ(lossless.encoding, *c.refusal ? TextEncoding::Utf8 : TextEncoding::Cp1251);
    EXPECT_EQ(DecodeTextFile(lossless.bytes), c.text);
    // When the text fits, both forms must give the same bytes, without a mark.
    if (!*c.refusal) {
      EXPECT_EQ(EncodeTextFile(QStringLiteral("F"), c.text, TextForm::Cp1251Only).bytes, c.lossless);
      continue;
    }
    try {
      EncodeTextFile(QStringLiteral("F"), c.text, TextForm::Cp1251Only);
      ADD_FAILURE() << "not refused";
    } catch (const NotInCp1251& e) {
      EXPECT_EQ(e.text(), QString::fromUtf8(c.refusal));
    }
  }
  // A mark before bytes that are no UTF-8 is Windows-1251 text like any other.
  EXPECT_EQ(DecodeTextFile(mark + "\xCF"), QStringLiteral("п»їП"));
}

TEST(TextFiles, LinesWrittenWholeAreReadBackWhole) {
  test::TempFolder dir;
  const QStringList lines{QStringLiteral("Müller"), QStringLiteral("Вега ★")};
  // One character outside Windows-1251 turns the whole file to UTF-8, and the return value tells
  // the caller which encoding was used.
  EXPECT_EQ(WriteTextLines(dir(QStringLiteral("own.txt")), lines), TextEncoding::Utf8);
  EXPECT_EQ(ReadTextLines(dir(QStringLiteral("own.txt"))), lines);
  EXPECT_EQ(WriteTextLines(dir(QStringLiteral("plain.txt")), {QStringLiteral("Вега")}), TextEncoding::Cp1251);
  EXPECT_EQ(dir.Read(QStringLiteral("plain.txt")), QByteArray("\xC2\xE5\xE3\xE0\r\n"));
  dir.Write(QStringLiteral("order.ord"), "old\r\n");
  // The text is refused before the file is opened for writing: the old order stays whole, and
  // below no empty file is left behind.
  EXPECT_THROW(WriteCp1251TextLines(dir(QStringLiteral("order.ord")), lines), NotInCp1251);
  EXPECT_EQ(dir.Read(QStringLiteral("order.ord")), QByteArray("old\r\n"));
  EXPECT_FALSE(dir.Exists(QStringLiteral("none.ord")));
  EXPECT_THROW(WriteCp1251TextLines(dir(QStringLiteral("none.ord")), lines), NotInCp1251);
  EXPECT_FALSE(dir.Exists(QStringLiteral("none.ord")));
}

}  // namespace
}  // namespace zunt
