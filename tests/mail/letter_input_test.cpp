/*
 * Checks how LetterInputText turns raw bytes, a mail message or plain text, into the letter's
 * text. Each case pairs the bytes with the exact text wanted, including which blank lines stay and
 * how line ends come out. One more check runs on every case: the password word of the relay
 * fixtures must not show up in the result.
 */
#include "mail/letter_input.h"

#include <gtest/gtest.h>

#include "mail_test_data.h"

namespace zunt {
namespace {

using mailtest::Fixture;

// Both relay fixtures carry this letter in different charsets, so one expected text serves them
// and a wrong decoding shows at once.
const QString kLetter = QStringLiteral("Привет, Лупус!\nПредлагаю мир на десять ходов.");

QByteArray WithEnvelope(const QByteArray& message) {
  return QByteArray("From lupus@example.org Tue Dec  1 10:30:00 2026\n") + message;
}

struct InputCase {
  const char* what;
  QByteArray input;
  QString text;
};

TEST(LetterInputText, DecodesAMessageOrAPlainTextAndDropsThePasswordLine) {
  // "Привет" in Windows-1251 and in KOI8-R, byte by byte.
  const QByteArray cp1251("\xcf\xf0\xe8\xe2\xe5\xf2");
  // The first byte, f0, is "П" here but "р" in Windows-1251. Neither byte string is valid UTF-8.
  const QByteArray koi8r("\xf0\xd2\xc9\xd7\xc5\xd4");
  const QList<InputCase> cases = {
      {"KOI8-R relay message", Fixture(QStringLiteral("fixtures/relay_koi8r.eml")), kLetter},
      {"with an mbox envelope line", WithEnvelope(Fixture(QStringLiteral("fixtures/relay_koi8r.eml"))),
       kLetter},
      {"Windows-1251 quoted-printable message", Fixture(QStringLiteral("fixtures/relay_cp1251_qp.eml")),
       kLetter},
      {"an alternative's plain part", Fixture(QStringLiteral("fixtures/alternative.eml")),
       QStringLiteral("Простой текст письма.")},
      {"only the password line", Fixture(QStringLiteral("fixtures/relay_password_only.eml")), QString()},
      {"plain UTF-8", QByteArray("Привет\r\nмир\r\n"), QStringLiteral("Привет\nмир")},
      {"plain Windows-1251", cp1251 + "\n", QStringLiteral("Привет")},
      {"plain KOI8-R is no UTF-8: read as Windows-1251", koi8r, QStringLiteral("рТЙЧЕФ")},
      {"plain #galaxy line", QByteArray("#galaxy G Lyra pw\nмир\n"), QStringLiteral("мир")},
      {"a letter beginning \"From \" is no mbox", QByteArray("From the desk of Vega:\nмир\n"),
       QStringLiteral("From the desk of Vega:\nмир")},
      {"a mailbox entry's blank lines at the end", QByteArray("мир\n\n \r\n\n"), QStringLiteral("мир")},
      {"blank lines before and inside kept", QByteArray("\nмир\n\nдруг\n"), QStringLiteral("\nмир\n\nдруг")},
      {"blanks only", QByteArray(" \r\n\t\n"), QString()},
      {"nothing", QByteArray(), QString()},
  };
  for (const InputCase& c : cases) {
    // Without this check the password-only case would pass with its fixture missing, as it expects
    // an empty text anyway.
    ASSERT_FALSE(c.input.isEmpty() && QByteArray(c.what) != "nothing") << c.what << ": fixture missing";
    const QString text = LetterInputText(c.input);
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_FALSE(text.contains(QStringLiteral("секрет"))) << c.what;
  }
}

}  // namespace
}  // namespace zunt
