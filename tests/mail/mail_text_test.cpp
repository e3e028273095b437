/*
 * Checks how DecodeMailText turns the bytes of a mail part and its charset name into text. One
 * Russian sentence is encoded in several charsets and must come back unchanged, whether the name
 * is right, missing, unknown or wrong. A second test runs the upper half of the byte range through
 * the fallback.
 */
#include "mail/mail_text.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringEncoder>

namespace zunt {
namespace {

QByteArray Encoded(const char* charset, const QString& text) { return QStringEncoder(charset).encode(text); }

struct CharsetCase {
  const char* charset;  // as the part names it
  QByteArray bytes;
  QString text;
};

TEST(DecodeMailText, NamedCharsetsAndTheFallback) {
  const QString russian = QStringLiteral("Лупус и Вульпекула: ёжик, щука, Ёж.");
  // Some names come twice, with UTF-8 and with Windows-1251 bytes, so there the bytes alone must
  // decide.
  const QList<CharsetCase> cases = {
      {"KOI8-R", Encoded("KOI8-R", russian), russian},
      {"koi8-r", Encoded("KOI8-R", russian), russian},
      {"windows-1251", Encoded("windows-1251", russian), russian},
      {"IBM866", Encoded("IBM866", russian), russian},
      {"ISO-8859-5", Encoded("ISO-8859-5", russian), russian},
      {"UTF-8", russian.toUtf8(), russian},
      {" utf-8 ", russian.toUtf8(), russian},
      // Missing, unknown or ASCII: UTF-8 when valid, otherwise Windows-1251.
      {"", russian.toUtf8(), russian},
      {"", Encoded("windows-1251", russian), russian},
      {"x-unknown-charset", russian.toUtf8(), russian},
      {"x-unknown-charset", Encoded("windows-1251", russian), russian},
      {"us-ascii", Encoded("windows-1251", russian), russian},
      // Labelled UTF-8 but not: Windows-1251.
      {"utf-8", Encoded("windows-1251", russian), russian},
      {"", QByteArray("\xEF\xBB\xBFGalaxy"), QStringLiteral("Galaxy")},
      {"", QByteArray("plain ASCII"), QStringLiteral("plain ASCII")},
  };
  for (const CharsetCase& c : cases) {
    SCOPED_TRACE(c.charset);
    EXPECT_EQ(DecodeMailText(c.bytes, c.charset), c.text);
  }
}

TEST(DecodeMailText, Windows1251FallbackKeepsEveryByte) {
  QByteArray all;
  // 0x80 first is a continuation byte without a lead byte, so this is not valid UTF-8 and the
  // fallback is taken.
  for (int b = 0x80; b < 0x100; ++b) all.append(static_cast<char>(b));
  const QString text = DecodeMailText(all, QByteArray());
  // Windows-1251 has one byte per character: 128 bytes, 128 QChars.
  EXPECT_EQ(text.size(), all.size());
  EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter)));
}

}  // namespace
}  // namespace zunt
