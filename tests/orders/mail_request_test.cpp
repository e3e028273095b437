/*
 * Follows a mail from its subject template to the player's mail program. Names are filled into the
 * subject, the values are escaped and joined to a readable mailto: request, and that is turned
 * into URL bytes cut to a size limit. The hand-off then copies the editor's text to the clipboard
 * and opens the request. Its tests use a fake desktop and fake dialogs, which record what would
 * have been opened, copied or said.
 */
#include <gtest/gtest.h>

#include "orders/mail_handoff.h"
#include "orders/mail_request.h"
#include "support/fake_desktop.h"
#include "support/fake_dialogs.h"
#include "support/printers.h"

namespace zunt {
namespace {

// The two steps run in order, ###1 first, and each replaces one occurrence. In the last check the
// first step gives "###2 / ###2", and the second turns only the front one into Wall.
TEST(ExpandSubject, ReplacesTheFirstOccurrenceOfEachPlaceholder) {
  struct Case {
    const char* tmpl;
    const char* out;
  } cases[] = {
      {"Galaxy PLUS", "Galaxy PLUS"},
      {"G+ ###1 to ###2", "G+ Vega to Lyra"},
      {"###1 ###1", "Vega ###1"},
      {"Orders ###2", "Orders Lyra"},
      {"###2 before ###1", "Lyra before Vega"},
      {"###1###2", "VegaLyra"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandSubject(QString::fromUtf8(c.tmpl), QStringLiteral("Vega"), QStringLiteral("Lyra")),
              QString::fromUtf8(c.out))
        << c.tmpl;
  // The second placeholder is looked for in the result of the first step.
  EXPECT_EQ(ExpandSubject(QStringLiteral("###1 / ###2"), QStringLiteral("###2"), QStringLiteral("Wall")),
            QStringLiteral("Wall / ###2"));
}

// The four are &, %, # and ?, which have a meaning of their own in a mailto: link. Spaces and
// Cyrillic letters stay readable at this stage and are escaped only in the encoded form.
TEST(MailRequest, EncodesTheFourCharactersOfValuesOnly) {
  EXPECT_EQ(EncodeMailValue(QStringLiteral("A&B 100% #1?")), QStringLiteral("A%26B 100%25 %231%3F"));
  const QString request = BuildMailRequest(
      QStringLiteral("orders@galaxy.ru"), MailText::Value(QStringLiteral("Orders A&B")), std::nullopt);
  EXPECT_EQ(request, QStringLiteral("mailto:orders@galaxy.ru?Subject=Orders A%26B"));
  // Text given to fixed() goes in as it is, so its %0D%0A stays a line break, while value()
  // escapes the question mark to %3F.
  const QString withBody = BuildMailRequest(
      QStringLiteral("a@b;c@d;"), MailText::Value(QStringLiteral("Тема")),
      MailText().fixed(QStringLiteral("Hi.%0D%0A[")).value(QStringLiteral("Раса?")).fixed(QStringLiteral("]")));
  EXPECT_EQ(withBody, QStringLiteral("mailto:a@b;c@d;?Subject=Тема&Body=Hi.%0D%0A[Раса%3F]"));
  // Subject= is written even when empty; Body= appears only when a body is passed.
  EXPECT_EQ(BuildMailRequest(QString(), MailText(), std::nullopt), QStringLiteral("mailto:?Subject="));
}

TEST(MailRequest, EncodedFormCarriesLettersAsUtf8AndKeepsEscapes) {
  // The % of an existing escape must stay single: %26 turned into %2526 would show up as the text
  // "%26" in the mail. Я is two bytes in UTF-8, hence %D0%AF.
  const QByteArray url = EncodedMailRequest(QStringLiteral("mailto:x@y?Subject=Я A%26B&Body=a%0D%0Ab"));
  EXPECT_EQ(url, QByteArray("mailto:x@y?Subject=%D0%AF%20A%26B&Body=a%0D%0Ab"));
}

TEST(MailRequest, LongRequestsAreCutFromTheEndNeverInsideAnEscape) {
  const QString address = QStringLiteral("team@x.ru");
  MailText subject = MailText::Value(QStringLiteral("Subject"));
  MailText body;
  // Each round encodes to %D0%AF%26, nine bytes, so the body would take 900. Everything up to and
  // including "&Body=" takes 38 bytes, which leaves 82 of the 120, room for at most 27 whole
  // escapes.
  for (int i = 0; i < 100; ++i) body.value(QStringLiteral("Я&"));
  const auto fitted = FitMailRequest(address, subject, body, 120);
  ASSERT_TRUE(fitted);
  EXPECT_LE(fitted->size(), 120);
  EXPECT_TRUE(fitted->startsWith("mailto:team@x.ru?Subject=Subject&Body=%D0%AF%26"));
  // Whatever is left ends on a whole escape.
  const qsizetype lastPercent = fitted->lastIndexOf('%');
  // An escape is three bytes long, so the last % must stand exactly three before the end.
  EXPECT_EQ(fitted->size() - lastPercent, 3);

  // The subject alone is over the limit, so the body goes completely, "&Body=" included, and then
  // the subject is cut. The part before its text is 25 bytes long, which leaves 35 letters.
  const auto subjectCut = FitMailRequest(address, MailText::Value(QString(200, u'S')), body, 60);
  ASSERT_TRUE(subjectCut);
  EXPECT_EQ(*subjectCut, QByteArray("mailto:team@x.ru?Subject=") + QByteArray(60 - 25, 'S'));

  // The address is not shortened: if it does not fit, there is no request at all.
  EXPECT_FALSE(FitMailRequest(QString(100, u'a'), subject, body, 60).has_value());
  const auto shortOne = FitMailRequest(address, subject, std::nullopt);
  EXPECT_EQ(*shortOne, QByteArray("mailto:team@x.ru?Subject=Subject"));
}

TEST(HandOffToMailClient, CopiesTheEditorTextAndOpensTheRequest) {
  test::FakeDesktop desktop;
  test::FakeDialogs dialogs;
  // The race name goes into the template raw and the whole subject is escaped afterwards, so the &
  // of "A&B" arrives as %26 and does not split the subject.
  EXPECT_TRUE(HandOffToMailClient(desktop, dialogs, QStringLiteral("#orders\r\nTurn 5"), QStringLiteral("gm@x.ru"),
                      MailText::Value(ExpandSubject(QStringLiteral("Orders ###1"), QStringLiteral("A&B"),
                                                    QStringLiteral("A&B")))));
  EXPECT_EQ(desktop.clipboard, QStringLiteral("#orders\r\nTurn 5"));
  EXPECT_EQ(desktop.mailRequests, QList<QByteArray>{"mailto:gm@x.ru?Subject=Orders%20A%26B"});
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(HandOffToMailClient, WithoutEditorTheClipboardIsUntouched) {
  test::FakeDesktop desktop;
  test::FakeDialogs dialogs;
  desktop.clipboard = QStringLiteral("keep");
  HandOffToMailClient(desktop, dialogs, std::nullopt, QStringLiteral("a@b"), MailText::Value(QStringLiteral("s")),
                      MailText().fixed(QStringLiteral("Hi.%0D%0A")));
  EXPECT_EQ(desktop.clipboard, QStringLiteral("keep"));
  EXPECT_EQ(desktop.mailRequests, QList<QByteArray>{"mailto:a@b?Subject=s&Body=Hi.%0D%0A"});
}

// With no mail program chosen the request goes nowhere: the player hears
// where the text is and how to choose one.
TEST(HandOffToMailClient, NoMailProgramIsSaidWithWhereTheTextIs) {
  const QString choose = QStringLiteral(
      "\n\nПочтовую программу для ссылок mailto: выбирают командой\n"
      "xdg-mime default ИМЯ.desktop x-scheme-handler/mailto\n"
      "(например : xdg-mime default thunderbird.desktop x-scheme-handler/mailto)");
  const struct {
    const char* name;
    // Without a value there is nothing to copy, and the message leaves out the sentence about the
    // Clipboard.
    std::optional<QString> editorText;
    QString said;
  } cases[] = {
      {"with the editor's text", QStringLiteral("#orders"),
       QStringLiteral("Message: Почтовая программа не открылась. Текст положен в Clipboard : вставьте его в письмо сами.") +
           choose},
      {"without a text", std::nullopt, QStringLiteral("Message: Почтовая программа не открылась.") + choose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that the clipboard and messages of one do not reach the next.
    test::FakeDesktop desktop;
    test::FakeDialogs dialogs;
    desktop.mailSucceeds = false;
    EXPECT_FALSE(HandOffToMailClient(desktop, dialogs, c.editorText, QStringLiteral("gm@x.ru"),
                                     MailText::Value(QStringLiteral("s"))));
    EXPECT_EQ(desktop.mailRequests.size(), 1);
    // The text is on the clipboard although the mail program failed; the message relies on that
    // when it tells the player to paste it.
    EXPECT_EQ(desktop.clipboard, c.editorText.value_or(QString()));
    EXPECT_EQ(dialogs.shown, QStringList{c.said});
  }
}

TEST(HandOffToMailClient, AnAddressListTooLongIsRefusedWithAMessage) {
  test::FakeDesktop desktop;
  test::FakeDialogs dialogs;
  QString addresses;
  // Gives 21890 characters of addresses, more than the default limit lets through.
  for (int i = 0; i < 1000; ++i) addresses += QStringLiteral("member%1@example.org;").arg(i);
  HandOffToMailClient(desktop, dialogs, QStringLiteral("text"), addresses, MailText::Value(QStringLiteral("s")));
  EXPECT_TRUE(desktop.mailRequests.isEmpty());
  // The copy does not depend on the request: the player keeps the text even when the mail is
  // refused.
  EXPECT_EQ(desktop.clipboard, QStringLiteral("text"));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Message: ")));
}

}  // namespace
}  // namespace zunt
