/*
 * Checks two readers of single lines: WithoutPasswordLine, which takes a relay command with a
 * password off the top of a letter, and RelaySender, which gets two names out of a relay subject.
 * Both tests run through tables that set near misses beside the accepted shapes, so loosening or
 * tightening a rule breaks a named case. The trace in each loop tells which case failed.
 */
#include "mail/letter_lines.h"

#include <gtest/gtest.h>

namespace zunt {
namespace {

// Where nothing is to be dropped, kept repeats lines in full, so a changed or reordered line fails
// as well.
struct PasswordCase {
  const char* what;
  QStringList lines;
  QStringList kept;
};

// In these cases the password is the fourth word after #mail and the third after #galaxy. So
// "#mail G R G pw" goes, while "#mail Andromeda Lupus" and "#galaxy Andromeda" stay. Blank lines
// above a dropped line are kept.
TEST(WithoutPasswordLine, DropsTheFirstLineOnlyWhenItCarriesAPassword) {
  const QString letter = QStringLiteral("Привет!");
  const QList<PasswordCase> cases = {
      {"#mail with password", {QStringLiteral("#mail Andromeda Lupus Andromeda secret"), letter}, {letter}},
      {"#galaxy with password", {QStringLiteral("#galaxy Andromeda Lupus secret"), letter}, {letter}},
      {"letter case", {QStringLiteral("#MAIL Andromeda Лупус Andromeda секрет"), letter}, {letter}},
      {"#GaLaXy", {QStringLiteral("#GaLaXy G R pw"), letter}, {letter}},
      {"after blank lines",
       {QString(), QStringLiteral("   "), QStringLiteral("  #mail G R G pw"), letter},
       {QString(), QStringLiteral("   "), letter}},
      {"tabs between words", {QStringLiteral("#galaxy\tG\tR\tpw"), letter}, {letter}},
      {"no password",
       {QStringLiteral("#mail Andromeda Lupus"), letter},
       {QStringLiteral("#mail Andromeda Lupus"), letter}},
      {"#galaxy game only",
       {QStringLiteral("#galaxy Andromeda"), letter},
       {QStringLiteral("#galaxy Andromeda"), letter}},
      {"other keyword",
       {QStringLiteral("#end of orders here"), letter},
       {QStringLiteral("#end of orders here"), letter}},
      {"keyword glued to a word",
       {QStringLiteral("#mailbox G R G pw"), letter},
       {QStringLiteral("#mailbox G R G pw"), letter}},
      {"only the first non-empty line",
       {letter, QStringLiteral("#mail G R G pw")},
       {letter, QStringLiteral("#mail G R G pw")}},
      {"empty", {}, {}},
  };
  for (const PasswordCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WithoutPasswordLine(c.lines), c.kept);
  }
}

// An origin of std::nullopt means the subject must be refused.
struct RelayCase {
  QString subject;
  std::optional<RelayOrigin> origin;
};

// Each name is a single word, so "Big Andromeda" and "Lupus Draco" are refused. The brackets may
// hold differing text but not nothing, and they must come first: "Re:" before them is enough to
// refuse.
TEST(RelaySender, ReadsTheRelaySubjectShapeOnly) {
  const RelayOrigin andromeda{QStringLiteral("Andromeda"), QStringLiteral("Lupus")};
  const QList<RelayCase> cases = {
      {QStringLiteral("[GNG] Andromeda message relay Lupus"), andromeda},
      {QStringLiteral("[Galaxy PLUS] Andromeda message relay Lupus"), andromeda},
      {QStringLiteral("  [GNG]  Andromeda  Message Relay  Lupus  "), andromeda},
      {QStringLiteral("[GNG] Андромеда message relay Лупус"),
       RelayOrigin{QStringLiteral("Андромеда"), QStringLiteral("Лупус")}},
      {QStringLiteral("GNG Andromeda message relay Lupus"), std::nullopt},
      {QStringLiteral("[GNG] Andromeda relay Lupus"), std::nullopt},
      {QStringLiteral("[GNG] Andromeda message relay"), std::nullopt},
      {QStringLiteral("[GNG] message relay Lupus"), std::nullopt},
      {QStringLiteral("[GNG] Andromeda message relay Lupus Draco"), std::nullopt},
      {QStringLiteral("[GNG] Big Andromeda message relay Lupus"), std::nullopt},
      {QStringLiteral("Re: [GNG] Andromeda message relay Lupus"), std::nullopt},
      {QStringLiteral("[] Andromeda message relay Lupus"), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const RelayCase& c : cases) {
    SCOPED_TRACE(c.subject.toStdString());
    EXPECT_EQ(RelaySender(c.subject), c.origin);
  }
}

}  // namespace
}  // namespace zunt
