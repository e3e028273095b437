#include <gtest/gtest.h>

#include <QFile>

#include "app/errors.h"
#include "app/text_files.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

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
  EXPECT_EQ(JoinTextLines({QStringLiteral("a"), QString()}), QStringLiteral("a\r\n\r\n"));
}

TEST(TextLines, WriteAndReadRoundTripEveryByteButLineEnds) {
  test::TempFolder dir;
  QByteArray bytes;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes.append(char(b));
  dir.Write(QStringLiteral("in.txt"), bytes + "\r\nlast");
  const auto lines = ReadTextLines(dir(QStringLiteral("in.txt")));
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2);
  EXPECT_EQ(lines->at(0).size(), 254);
  WriteTextLines(dir(QStringLiteral("out.txt")), *lines);
  EXPECT_EQ(dir.Read(QStringLiteral("out.txt")), bytes + "\r\nlast\r\n");
}

TEST(TextLines, MissingFileReadsNothing) {
  test::TempFolder dir;
  EXPECT_FALSE(ReadTextLines(dir(QStringLiteral("none.txt"))).has_value());
}

TEST(TextLines, FailedWritesNameTheFileAndKeepTheOldContent) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("keep.txt"), "old\r\n");
  dir.Write(QStringLiteral("plain"), "a file, not a folder");
  QFile::setPermissions(dir(QStringLiteral("keep.txt")), QFileDevice::ReadOwner);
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

}  // namespace
}  // namespace zunt
