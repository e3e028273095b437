/*
 * Checks ParseMessage, ParseMbox and MessageBodyText on fixture files and on messages written out
 * here. The fixture tests compare subject, id, parts and body with tables, and ExpectParts does
 * the comparison part by part. The inline messages cover missing or wrong charsets, the order of
 * parts, forwarded mail and raw header bytes. The last test feeds cut and random input to both
 * parsers, mainly to see that they survive it.
 */
#include "mail/mail_parser.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/text_files.h"
#include "mail/mail_detect.h"
#include "mail_test_data.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

using mailtest::Fixture;
using mailtest::ReportLines;

// What is compared depends on isText: lines for a text part, bytesBegin and bytesWhole for the
// rest. The other fields are compared for both kinds.
struct PartWanted {
  QString contentType;
  QString fileName;
  bool isText;
  bool isAttachment;
  QStringList lines;        // the decoded text, line by line (text parts)
  QByteArray bytesBegin;    // what the decoded bytes begin with (attachments)
  bool bytesWhole = false;  // and nothing follows
};

// The sender is not listed because all the fixtures in the table share one, which the loop checks
// directly.
struct MessageWanted {
  const char* file;
  QString subject;
  QString messageId;
  QList<PartWanted> parts;
  QStringList body;  // MessageBodyText, line by line
};

PartWanted Text(const QString& type, const QStringList& lines) { return {type, {}, true, false, lines, {}, false}; }
// With whole false only the beginning must match. The zip case uses this to check the four
// signature bytes without listing the archive.
PartWanted Attached(const QString& type, const QString& name, const QByteArray& begin, bool whole) {
  return {type, name, false, true, {}, begin, whole};
}

// What the attached reports must hold byte for byte: Windows-1251, with a line feed after every
// line, the last one included. An attachment that was decoded or had its line ends changed would
// differ.
QByteArray ReportCp1251() { return EncodeCp1251(ReportLines().join(QLatin1Char('\n')) + QLatin1Char('\n')); }

void ExpectParts(const QList<MailPart>& got, const QList<PartWanted>& wanted) {
  // Keeps the indexing below in range. A failure leaves only this function; the caller goes on
  // with its next check.
  ASSERT_EQ(got.size(), wanted.size());
  for (qsizetype i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "part " << i);
    EXPECT_EQ(got[i].contentType, wanted[i].contentType);
    EXPECT_EQ(got[i].fileName, wanted[i].fileName);
    EXPECT_EQ(got[i].isText, wanted[i].isText);
    EXPECT_EQ(got[i].isAttachment, wanted[i].isAttachment);
    if (wanted[i].isText) {
      EXPECT_EQ(SplitTextLines(got[i].text), wanted[i].lines);
      // A text part keeps its raw bytes beside the decoded text. Here they only have to be
      // present, as they differ with the charset of each fixture.
      EXPECT_FALSE(got[i].bytes.isEmpty());
    } else {
      // A part that is not text must leave text empty, or its bytes could be taken for a letter.
      EXPECT_TRUE(got[i].text.isEmpty());
      EXPECT_TRUE(got[i].bytes.startsWith(wanted[i].bytesBegin));
      if (wanted[i].bytesWhole) {
        EXPECT_EQ(got[i].bytes, wanted[i].bytesBegin);
      }
    }
  }
}

// The first three fixtures hold the same report in KOI8-R, Windows-1251 and UTF-8 under different
// transfer encodings, so they must give the same lines. The two with a report attached differ in
// how the file name is encoded, and the body must then be the note and not the report.
TEST(ParseMessage, EachFixtureGivesItsSubjectPartsNamesAndText) {
  const QStringList attachedNote = {QStringLiteral("Отчёт во вложении.")};
  const QStringList zipNote = {QStringLiteral("Report attached.")};
  // The password line is expected here: parsing leaves it in the body, and taking it off is a
  // separate step.
  const QStringList relayLetter = {QStringLiteral("#mail Andromeda Лупус Andromeda секрет"),
                                   QStringLiteral("Привет, Лупус!"), QStringLiteral("Предлагаю мир на десять ходов.")};
  const QStringList plainLetter = {QStringLiteral("Простой текст письма.")};
  const QString plain = QStringLiteral("text/plain");
  const QString octets = QStringLiteral("application/octet-stream");
  const QList<MessageWanted> cases = {
      {"report_koi8r_8bit.eml",
       QStringLiteral("Отчёт Andromeda 5"),
       QStringLiteral("koi8r@example.org"),
       {Text(plain, ReportLines())},
       ReportLines()},
      {"report_cp1251_qp.eml",
       QStringLiteral("Отчёт Andromeda 5"),
       QStringLiteral("cp1251@example.org"),
       {Text(plain, ReportLines())},
       ReportLines()},
      {"report_utf8_base64.eml",
       QStringLiteral("Отчёт Andromeda 5"),
       QStringLiteral("utf8@example.org"),
       {Text(plain, ReportLines())},
       ReportLines()},
      {"report_attached_cyrillic_name.eml",
       QStringLiteral("Отчёт во вложении"),
       QStringLiteral("attached@example.org"),
       {Text(plain, attachedNote), Attached(octets, QStringLiteral("Лупус.rep"), ReportCp1251(), true)},
       attachedNote},
      {"report_attached_2047_name.eml",
       QStringLiteral("Отчёт во вложении"),
       QStringLiteral("attached2047@example.org"),
       {Text(plain, attachedNote), Attached(octets, QStringLiteral("Вульпекула.rep"), ReportCp1251(), true)},
       attachedNote},
      {"report_zip_attachment.eml",
       QStringLiteral("Andromeda turn 5"),
       QStringLiteral("zipped@example.org"),
       {Text(plain, zipNote),
        Attached(QStringLiteral("application/zip"), QStringLiteral("lupus.zip"), QByteArray("PK\x03\x04", 4), false)},
       zipNote},
      {"relay_koi8r.eml",
       QStringLiteral("[GNG] Andromeda message relay Lupus"),
       QStringLiteral("relay@example.org"),
       {Text(plain, relayLetter)},
       relayLetter},
      {"alternative.eml",
       QStringLiteral("Письмо"),
       QStringLiteral("alternative@example.org"),
       {Text(plain, plainLetter),
        Text(QStringLiteral("text/html"), {QStringLiteral("<html><body><p>Письмо в HTML.</p></body></html>")})},
       plainLetter},
  };
  for (const MessageWanted& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray bytes = Fixture(QStringLiteral("fixtures/") + QLatin1String(c.file));
    // A missing fixture ends the whole test here, before an empty message can cause misleading
    // failures.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(LooksLikeMailMessage(bytes));
    const std::optional<MailMessage> message = ParseMessage(bytes);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->subject, c.subject);
    // The display name comes out decoded, with the address after it in angle brackets.
    EXPECT_EQ(message->from, QStringLiteral("Лупус <lupus@example.org>"));
    EXPECT_EQ(message->messageId, c.messageId);
    ExpectParts(message->parts, c.parts);
    EXPECT_EQ(SplitTextLines(MessageBodyText(*message)), c.body);
  }
}

// The number of parts is checked apart from the body, since a message can have a part and still no
// body, as the last case does.
struct RawCase {
  const char* what;
  QByteArray message;
  QStringList body;  // MessageBodyText, line by line
  qsizetype parts;
};

// Messages as older or careless mail programs write them.
TEST(ParseMessage, BodiesWithoutOrWithWrongCharsetsFallBack) {
  // The bytes cb f3 ef f3 f1 are "Лупус" in Windows-1251 and cannot be UTF-8, because cb would
  // need a continuation byte after it. So the first case must fall back, while the second, valid
  // UTF-8, must not. The us-ascii label cannot be true of bytes above 7f and is overruled; the
  // IBM866 label is right and must be obeyed.
  const QList<RawCase> cases = {
      {"no MIME header, Windows-1251 body",
       "From: a@example.org\r\nSubject: x\r\n\r\n\xcb\xf3\xef\xf3\xf1\r\n",
       {QStringLiteral("Лупус")},
       1},
      {"no MIME header, UTF-8 body",
       "From: a@example.org\r\nSubject: x\r\n\r\n\xd0\x9b\xd1\x83\xd0\xbf\xd1\x83\xd1\x81\n",
       {QStringLiteral("Лупус")},
       1},
      {"us-ascii label over 8-bit text",
       "From: a@example.org\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n\xcb\xf3\xef\xf3\xf1\r\n",
       {QStringLiteral("Лупус")},
       1},
      {"charset IBM866, quoted-printable",
       "From: a@example.org\r\nContent-Type: text/plain; charset=IBM866\r\n"
       "Content-Transfer-Encoding: quoted-printable\r\n\r\n=8B=E3=AF=E3=E1\r\n",
       {QStringLiteral("Лупус")},
       1},
      {"text attachment is no body",
       "From: a@example.org\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
       "--b\r\nContent-Type: text/plain; charset=koi8-r; name=lupus.rep\r\n"
       "Content-Disposition: attachment; filename=lupus.rep\r\n\r\n\xec\xd5\xd0\xd5\xd3\r\n--b--\r\n",
       {},
       1},
  };
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<MailMessage> message = ParseMessage(c.message);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->parts.size(), c.parts);
    EXPECT_EQ(SplitTextLines(MessageBodyText(*message)), c.body);
  }
  // Takes the text attachment by its place, so that case must stay the last in the table.
  const std::optional<MailMessage> attached = ParseMessage(cases.last().message);
  ASSERT_TRUE(attached && attached->parts.size() == 1);
  EXPECT_TRUE(attached->parts[0].isText);
  EXPECT_TRUE(attached->parts[0].isAttachment);
  EXPECT_EQ(attached->parts[0].fileName, QStringLiteral("lupus.rep"));
  EXPECT_EQ(attached->parts[0].text.trimmed(), QStringLiteral("Лупус"));
  // The bytes stay in KOI8-R as sent, while text above holds the same word decoded.
  EXPECT_EQ(attached->parts[0].bytes.trimmed(), QByteArray("\xec\xd5\xd0\xd5\xd3"));
}

// Senders normally put the plain part first and the richer one last. Here HTML comes first, and
// the parser must still move the plain part ahead of it, so that the body is "plain" and not the
// markup.
TEST(ParseMessage, AlternativePlainPartComesFirstWhateverTheOrder) {
  const QByteArray html_first =
      "From: a@example.org\r\nSubject: x\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
      "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>HTML</p>\r\n"
      "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nplain\r\n--b--\r\n";
  const std::optional<MailMessage> message = ParseMessage(html_first);
  ASSERT_TRUE(message);
  ASSERT_EQ(message->parts.size(), 2);
  EXPECT_EQ(message->parts[0].contentType, QStringLiteral("text/plain"));
  EXPECT_EQ(message->parts[1].contentType, QStringLiteral("text/html"));
  EXPECT_EQ(MessageBodyText(*message).trimmed(), QStringLiteral("plain"));
}

// The enclosed message adds its text to the outer list instead of appearing as one opaque part.
// Its own charset applies: the outer part names none, the inner one is KOI8-R.
TEST(ParseMessage, ForwardedMessagePartsAreRead) {
  const QByteArray forwarded =
      "From: a@example.org\r\nSubject: Fwd\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
      "--b\r\nContent-Type: text/plain\r\n\r\nsee below\r\n"
      "--b\r\nContent-Type: message/rfc822\r\n\r\n"
      "From: s@example.org\r\nSubject: inner\r\nContent-Type: text/plain; charset=koi8-r\r\n\r\n"
      "\xec\xd5\xd0\xd5\xd3\r\n--b--\r\n";
  const std::optional<MailMessage> message = ParseMessage(forwarded);
  ASSERT_TRUE(message);
  ASSERT_EQ(message->parts.size(), 2);
  EXPECT_EQ(message->parts[1].text.trimmed(), QStringLiteral("Лупус"));
}

// A header should carry such text encoded, but here the bytes stand bare: ce f2 f7 b8 f2 is
// "Отчёт" in Windows-1251 and is not valid UTF-8.
TEST(ParseMessage, RawEightBitSubjectIsReadAsWindows1251) {
  const QByteArray raw = "From: a@example.org\r\nSubject: \xce\xf2\xf7\xb8\xf2\r\n\r\nbody\r\n";
  const std::optional<MailMessage> message = ParseMessage(raw);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->subject, QStringLiteral("Отчёт"));
}

// Also shows that the messages are parted at the right places: each must end with its own last
// line and take nothing from the next one.
TEST(ParseMbox, ThreeMessagesEachWhole) {
  const QByteArray bytes = Fixture(QStringLiteral("fixtures/three_reports.mbox"));
  ASSERT_TRUE(LooksLikeMbox(bytes));
  EXPECT_FALSE(LooksLikeMailMessage(bytes));
  const QList<MailMessage> messages = ParseMbox(bytes);
  ASSERT_EQ(messages.size(), 3);
  // The mbox writer quotes a body line beginning "From " as ">From " in the
  // 8-bit and quoted-printable bodies; the reader leaves it so.
  const QStringList lastLines = {QStringLiteral(">From the server: turn 5."),
                                 QStringLiteral(">From the server: turn 6."),
                                 QStringLiteral("From the server: turn 7.")};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int turn = 5 + i;
    EXPECT_EQ(messages[i].subject, QStringLiteral("Отчёт Andromeda %1").arg(turn));
    EXPECT_EQ(messages[i].messageId, QStringLiteral("mbox%1@example.org").arg(turn));
    ASSERT_EQ(messages[i].parts.size(), 1);
    EXPECT_EQ(SplitTextLines(messages[i].parts[0].text), ReportLines(turn) + QStringList{lastLines[i]});
  }
}

// A mail filter may hand a message over with its mbox envelope line first.
TEST(ParseMessage, EnvelopeFromLineBeforeTheHeaderIsPassedOver) {
  const QByteArray box = Fixture(QStringLiteral("fixtures/three_reports.mbox"));
  // The search starts past the envelope line and stops at the next one. A "From: " field does not
  // match for its colon, nor a quoted ">From " line for the sign before it.
  const QByteArray first = box.left(box.indexOf("\nFrom ", 1));  // without the blank line that parts mbox entries
  // Makes sure the envelope line is really there; without it the test would pass on an ordinary
  // message.
  ASSERT_TRUE(first.startsWith("From server@example.org"));
  const std::optional<MailMessage> message = ParseMessage(first);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->subject, QStringLiteral("Отчёт Andromeda 5"));
  EXPECT_EQ(SplitTextLines(MessageBodyText(*message)),
            ReportLines(5) + QStringList{QStringLiteral(">From the server: turn 5.")});
}

// Without an envelope line the answer is an empty list, not a list of one message.
TEST(ParseMbox, AMessageIsNoMbox) {
  EXPECT_TRUE(ParseMbox(Fixture(QStringLiteral("fixtures/report_koi8r_8bit.eml"))).isEmpty());
}

// Inputs cut short or made of noise: each parses to something or nothing,
// never crashes (the suite runs under AddressSanitizer).
TEST(ParseMessage, TruncatedAndGarbageInputDoNotCrash) {
  QList<QByteArray> inputs = {QByteArray(), QByteArray("\n\n\n"), QByteArray(1000, '\0'),
                              QByteArray("From: a\r\nContent-Type: multipart/mixed; boundary=x\r\n\r\n--x\r\n"),
                              QByteArray("Subject: =?utf-8?b?////?=\r\nContent-Transfer-Encoding: base64\r\n\r\n===")};
  // Each fixture is cut at 0, 37, 74 and so on, so the ends fall inside headers, boundaries and
  // encoded text alike.
  for (const char* name : {"report_attached_cyrillic_name.eml", "alternative.eml", "three_reports.mbox"}) {
    const QByteArray whole = Fixture(QStringLiteral("fixtures/") + QLatin1String(name));
    for (qsizetype cut = 0; cut < whole.size(); cut += 37) inputs.append(whole.left(cut));
  }
  QByteArray noise(4096, '\0');
  // A fixed seed gives the same noise in every run, so a failure can be repeated. The unsigned
  // product wraps around by definition, and the top byte is used because the low bits of such a
  // generator repeat after a short cycle.
  quint32 seed = 12345;
  for (char& c : noise) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  inputs.append(noise);
  // Two hundred multiparts inside each other, all with the same boundary and none closed, to try
  // the depth of the parser's descent.
  QByteArray nested = "From: a\r\nContent-Type: multipart/mixed; boundary=x\r\n\r\n";
  for (int i = 0; i < 200; ++i) nested += "--x\r\nContent-Type: multipart/mixed; boundary=x\r\n\r\n";
  inputs.append(nested);
  // Both parsers get every input, whatever it looks like, and the body is taken from whatever they
  // return.
  for (const QByteArray& input : inputs) {
    const std::optional<MailMessage> message = ParseMessage(input);
    const QList<MailMessage> box = ParseMbox(input);
    if (message) (void)MessageBodyText(*message);
    for (const MailMessage& m : box) (void)MessageBodyText(m);
  }
  EXPECT_FALSE(ParseMessage(QByteArray()));
  // Depends on the bytes this seed makes: with another seed or generator the noise might begin
  // with something that parses.
  EXPECT_FALSE(ParseMessage(noise));
  EXPECT_TRUE(ParseMbox(noise).isEmpty());
}

}  // namespace
}  // namespace zunt
