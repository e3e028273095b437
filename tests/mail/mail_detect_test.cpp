/*
 * Checks the two detectors that judge by the first bytes of a file whether it is a mail message or
 * an mbox. Every case states both answers, and none expects both to be true, so a head claimed by
 * the wrong detector fails.
 */
#include "mail/mail_detect.h"

#include <gtest/gtest.h>

#include "mail_test_data.h"

namespace zunt {
namespace {

// The head may stop in the middle of a line, as the start of a longer file does.
struct HeadCase {
  const char* what;
  QByteArray head;
  bool message;
  bool mbox;
};

// A known field counts only near the top: with Subject as the ninth field, after A to H, the
// answer is no.
TEST(MailDetect, TellsMessagesMboxesAndReportsApart) {
  const QList<HeadCase> cases = {
      {"saved message", "From: a@example.org\r\nSubject: x\r\n\r\nbody", true, false},
      {"blank lines before the header", "\r\n\nReturn-Path: <a@b>\nReceived: from x\n by y\n\nbody", true, false},
      {"folded field first known later", "X-Spam: yes\n  folded\nDate: Mon, 1 Dec 2026\n\n", true, false},
      {"head cut inside a line", QByteArray("MIME-Version: 1.0\nContent-Type: text/pl"), true, false},
      {"fields but none a message carries", "X-One: 1\nX-Two: 2\n\nbody", false, false},
      {"known field only after eight others", "A: 1\nB: 2\nC: 3\nD: 4\nE: 5\nF: 6\nG: 7\nH: 8\nSubject: late\n\n",
       false, false},
      {"report line first", "         Lupus Report for Galaxy PLUS Andromeda Turn 4\nFrom: x\n", false, false},
      {"text then a field", "Hello\nSubject: x\n", false, false},
      {"continuation first", " Subject: x\n", false, false},
      {"space in a field name", "Re port: x\nSubject: y\n", false, false},
      {"mbox", "From server@example.org Mon Dec  1 10:30:00 2026\nFrom: a\nSubject: x\n\n", false, true},
      {"a From field is no mbox line", "From:x\n", true, false},
      {"empty", "", false, false},
      {"one whole line without a break", "Subject: x", true, false},
      {"only blank lines, then a line the head cuts", "\r\n \n\tSubj", false, false},
      {"a field, then blank lines only", "X-One: 1\nSubject: x\r\n\r\n\r\n", true, false},
      {"real report", mailtest::CorpusReport(), false, false},
  };
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LooksLikeMailMessage(c.head), c.message);
    EXPECT_EQ(LooksLikeMbox(c.head), c.mbox);
  }
  // Guards the "real report" case: an empty report would also give false twice and prove nothing.
  EXPECT_GT(mailtest::CorpusReport().size(), 1000);
}

}  // namespace
}  // namespace zunt
