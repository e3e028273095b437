/*
 * Checks how an order file gets its name, how a turn's files are picked out of a folder, and which
 * bytes and permissions reach the disk. The functions form a chain: the size of the list from
 * OrdersOfTurn goes into NewOrderName, and WriteNewOrder takes that name but may still vary it
 * when it is taken. The name is built from numbers alone, so the count has to come from a listing
 * of the right turn. The last test covers the rewriting of paths for a client that runs under
 * Wine.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/file_masks.h"
#include "orders/client_settings.h"
#include "orders/order_files.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

TEST(OrderFiles, NamesFollowTheRaceThePaddedTurnAndTheCopiesShown) {
  // The width is a minimum: 7 with width 3 gives 007, while 123 with width 2 keeps its three
  // digits. With no existing order there is no suffix; otherwise the suffix is the count less one,
  // so 1 gives x0, 2 gives x1 and 11 gives x10. Widths 0 and 256 both leave the turn unpadded.
  struct Case {
    int turn, width, existing;
    const char* name;
  } cases[] = {
      {7, 2, 0, "Vega07.ord"},    {123, 2, 0, "Vega123.ord"},  {7, 3, 2, "Vega007x1.ord"},
      {7, 3, 1, "Vega007x0.ord"}, {7, 0, 0, "Vega7.ord"},      {7, 256, 0, "Vega7.ord"},
      {10, 2, 11, "Vega10x10.ord"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewOrderName(QStringLiteral("Vega"), c.turn, c.width, c.existing), QString::fromLatin1(c.name))
        << c.turn << " " << c.width << " " << c.existing;
}

// The orders of a turn are never another turn's: with two digits turn 10
// lists neither Vega100.ord nor Vega105.ord, and its first order is Vega10.ord.
TEST(OrderFiles, TheOrdersOfATurnAreNoneOfAnotherTurns) {
  // The padding has to match exactly: Vega07.ord is no order of turn 7 at width 3. What follows
  // the number decides the rest: x0, -1 or a blank and a word are accepted, but a further digit
  // makes it another turn, so Vega10.ord is not turn 1. Case is ignored, and the dot of the
  // extension is required.
  const struct {
    const char* name;
    int turn, width;
    bool ofTheTurn;
  } cases[] = {
      {"Vega10.ord", 10, 2, true},      {"vega10X0.ORD", 10, 2, true},  {"Vega10x1-1.ord", 10, 2, true},
      {"Vega10-1.ord", 10, 2, true},    {"Vega10 final.ord", 10, 2, true}, {"Vega100.ord", 10, 2, false},
      {"Vega105.ord", 10, 2, false},    {"Vega1.ord", 10, 2, false},    {"Vega10.txt", 10, 2, false},
      {"Vega10.ord", 1, 1, false},      {"Vega1x0.ord", 1, 1, true},    {"Vega007.ord", 7, 3, true},
      {"Vega07.ord", 7, 3, false},      {"Vega10ord", 10, 2, false},    {"Lyra10.ord", 10, 2, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsOrderOfTurn(QString::fromLatin1(c.name), QStringLiteral("Vega"), c.turn, c.width), c.ofTheTurn)
        << c.name << " turn " << c.turn << " width " << c.width;

  test::TempFolder dir;
  for (const char* name : {"Vega100.ord", "Vega105.ord", "Vega11.ord", "Vega1.ord"}) dir.Write(QString::fromLatin1(name), "");
  EXPECT_EQ(OrdersOfTurn(dir.path(), QStringLiteral("Vega"), 10, 2), QStringList());
  EXPECT_EQ(NewOrderName(QStringLiteral("Vega"), 10, 2, 0), QStringLiteral("Vega10.ord"));
  // The name with the leading dot is a hidden file and must stay out of the listing; counted, it
  // would push the next suffix from x1 to x2.
  for (const char* name : {"Vega10.ord", "Vega10x0.ord", ".Vega10x1.ord"}) dir.Write(QString::fromLatin1(name), "");
  const QStringList listed = OrdersOfTurn(dir.path(), QStringLiteral("Vega"), 10, 2);
  EXPECT_EQ(listed, (QStringList{QStringLiteral("Vega10.ord"), QStringLiteral("Vega10x0.ord")}));
  // Two orders are listed, so the next one is the third and gets x1.
  EXPECT_EQ(NewOrderName(QStringLiteral("Vega"), 10, 2, int(listed.size())), QStringLiteral("Vega10x1.ord"));
  EXPECT_EQ(OrdersOfTurn(dir.path(), QStringLiteral("Vega"), 100, 2), QStringList{QStringLiteral("Vega100.ord")});
}

// A copy x0 deleted: the third order of the turn gets the suffix x1, finds it
// taken and becomes x1-1.
TEST(OrderFiles, ATakenNameGetsTheFirstFreeVariant) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("!!ORD/Vega007.ord"), "");
  dir.Write(QStringLiteral("!!ORD/Vega007x1.ord"), "");
  // The count 2 gives x1 without a look at the folder. The clash comes to light in WriteNewOrder,
  // which returns the full path it really used, so callers must go on with that path and not with
  // the name they passed.
  const QString name = NewOrderName(QStringLiteral("Vega"), 7, 3, 2);
  EXPECT_EQ(name, QStringLiteral("Vega007x1.ord"));
  EXPECT_EQ(WriteNewOrder(dir(QStringLiteral("!!ORD/")), name, {QStringLiteral("x")}), dir(QStringLiteral("!!ORD/Vega007x1-1.ord")));
}

TEST(OrderFiles, BothSkeletonsAreWrittenByteForByteForThePlayerAlone) {
  test::TempFolder dir;
  // Nothing has made these nested folders, so WriteNewOrder has to create them itself.
  const QString empty = WriteNewOrder(
      dir(QStringLiteral("Andromeda/Вега/!!ORD/")), QStringLiteral("Вега10.ord"),
      OrderSkeletonLines(OrderSkeleton::Empty, QStringLiteral("Andromeda"), QStringLiteral("пароль"), QStringLiteral("12")));
  // The six Cyrillic letters of the password come out as six bytes, one each in Windows-1251,
  // where UTF-8 would need twelve. Lines end in CR LF.
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Вега/!!ORD/Вега10.ord")),
            QByteArray("#order Andromeda \xEF\xE0\xF0\xEE\xEB\xFC turn 12\r\n\r\n\r\nZ\r\n#end\r\n\r\n"));
  // Qt reports the current user's access in bits of its own beside the owner's, so those are
  // masked out first. Any bit left for group or others would break the equality.
  EXPECT_EQ(QFileInfo(empty).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  WriteNewOrder(dir.path(), QStringLiteral("q.ord"),
                OrderSkeletonLines(OrderSkeleton::Query, QStringLiteral("Andromeda"), QString(), QStringLiteral("12")));
  EXPECT_EQ(dir.Read(QStringLiteral("q.ord")), QByteArray("#query game Andromeda \r\n\r\n"));  // no password: a blank ends it
}

TEST(ClientPaths, AWindowsClientSeesTheFilesOnWinesDriveZ) {
  // The client's .exe extension, in whatever case, marks a Windows program: the root becomes Z:
  // and each slash a backslash. The native client below gets its path unchanged.
  EXPECT_EQ(PathForClient(QStringLiteral("/home/p/Zunt/A/Vega/!!ORD/"), QStringLiteral("/opt/GComm/GComm.EXE")),
            QStringLiteral("Z:\\home\\p\\Zunt\\A\\Vega\\!!ORD\\"));
  EXPECT_EQ(PathForClient(QStringLiteral("/home/p/Zunt/~ListRep.!!!"), QStringLiteral("/usr/bin/gcomm")),
            QStringLiteral("/home/p/Zunt/~ListRep.!!!"));
}

}  // namespace
}  // namespace zunt
