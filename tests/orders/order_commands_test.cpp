// The order list and editor of the race page "Игра", through the seams.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/text_files.h"
#include "database/fields.h"
#include "commands/orders/order_commands.h"
#include "reports/report_fixture.h"
#include "commands/reports/report_lists.h"

namespace zunt {
namespace {

class OrderTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    T().games.SetValue(fields::kEmailOrders, QStringLiteral("orders@server.org"));
    T().games.SetValue(fields::kTopicOrders, QStringLiteral("Orders ###2"));
    T().games.Post();
    AddRace(QStringLiteral("Vega"), QStringLiteral("Vega"), QStringLiteral("pw"));
    AddRace(QStringLiteral("Lyra"));
    for (int turn : {7, 10}) {
      for (const char* race : {"Vega", "Lyra"})
        dir.Write(QStringLiteral("Andromeda/%1/%2-%1.rep").arg(QString::fromLatin1(race)).arg(turn, 3, 10, QChar(u'0')),
                  test::ReportText(QString::fromLatin1(race), QStringLiteral("Andromeda"), turn));
    }
    SelectRace(QStringLiteral("Vega"));  // turn 10, the latest, is selected
    ClearShown();
  }
  QString Orders() { return dir(QStringLiteral("Andromeda/Vega/!!ORD/")); }
  QStringList Lines(const QString& name) { return ReadTextLines(Orders() + name).value_or(QStringList{QStringLiteral("<none>")}); }
  bool Run(const std::function<void()>& body) { return RunCommand(S(), body); }
  const RaceViews& V() { return S().views.race; }
};

TEST_F(OrderTest, ANewOrderOfTheSelectedTurnCarriesTheGamesCurrentTurn) {
  T().games.SetValue(fields::kNumTurn, 12);  // the game is further on than the turn selected
  T().games.Post();
  ASSERT_TRUE(Run([&] { NewOrder(S(), OrderSkeleton::Empty); }));
  EXPECT_EQ(V().orders, QStringList{QStringLiteral("Vega10.ord")});
  EXPECT_EQ(V().selectedOrder, 0);
  const QStringList empty{QStringLiteral("#order Andromeda pw turn 12"), QString(), QString(), QStringLiteral("Z"),
                          QStringLiteral("#end"), QString()};
  EXPECT_EQ(V().orderText, empty);
  EXPECT_EQ(Lines(QStringLiteral("Vega10.ord")), empty);
  ASSERT_TRUE(Run([&] { NewOrder(S(), OrderSkeleton::Query); }));
  EXPECT_EQ(V().orders, (QStringList{QStringLiteral("Vega10.ord"), QStringLiteral("Vega10x0.ord")}));
  EXPECT_EQ(V().orderText, (QStringList{QStringLiteral("#query game Andromeda pw"), QString()}));
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_TRUE(NoOrderWarning(S()));  // as evaluated for the race; not again until the race changes
}

// An order of turn 100 is not taken for one of turn 10: the list of turn 10
// stays empty and its first order has no copy suffix.
TEST_F(OrderTest, AnotherTurnsOrdersAreNotListedNorCounted) {
  dir.Write(QStringLiteral("Andromeda/Vega/!!ORD/Vega100.ord"), "#order Andromeda pw turn 100\r\n");
  ASSERT_TRUE(Run([&] { RereadOrders(S()); }));
  EXPECT_EQ(V().orders, QStringList());
  ASSERT_TRUE(Run([&] { NewOrder(S(), OrderSkeleton::Empty); }));
  EXPECT_EQ(V().orders, QStringList{QStringLiteral("Vega10.ord")});
  EXPECT_EQ(Lines(QStringLiteral("Vega100.ord")), QStringList{QStringLiteral("#order Andromeda pw turn 100")});
}

TEST_F(OrderTest, WithoutAPasswordTheOrderIsMadeAfterAWarning) {
  SelectRace(QStringLiteral("Lyra"));
  ClearShown();
  ASSERT_TRUE(Run([&] { NewOrder(S(), OrderSkeleton::Query); }));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Внимание!  Пароль для этой расы не задан.")});
  EXPECT_EQ(ReadTextLines(dir(QStringLiteral("Andromeda/Lyra/!!ORD/Lyra10.ord")))->value(0),
            QStringLiteral("#query game Andromeda "));
}

TEST_F(OrderTest, WithNoTurnSelectedNothingIsMade) {
  SelectTurn(S(), -1);
  ASSERT_TRUE(Run([&] { NewOrder(S(), OrderSkeleton::Empty); }));
  EXPECT_FALSE(QFileInfo::exists(Orders()) && !QDir(Orders()).isEmpty());
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// What is typed goes to the order it was typed into, whatever happens next:
// another order, another turn, another race; never into the order shown then.
TEST_F(OrderTest, TypedTextIsSavedIntoItsOwnOrder) {
  Run([&] { NewOrder(S(), OrderSkeleton::Empty); });
  Run([&] { NewOrder(S(), OrderSkeleton::Query); });
  SelectOrder(S(), 0);
  OrderTyped(S(), {QStringLiteral("first order")});
  EXPECT_EQ(Lines(QStringLiteral("Vega10.ord")).value(0), QStringLiteral("#order Andromeda pw turn 10"));
  Run([&] { SelectOrder(S(), 1); });  // a command: the text is saved first
  EXPECT_EQ(Lines(QStringLiteral("Vega10.ord")), QStringList{QStringLiteral("first order")});
  EXPECT_EQ(V().orderText, (QStringList{QStringLiteral("#query game Andromeda pw"), QString()}));

  OrderTyped(S(), {QStringLiteral("second")});
  SelectReport(S(), 0);  // the report of turn 7, and with it its turn
  EXPECT_EQ(Lines(QStringLiteral("Vega10x0.ord")), QStringList{QStringLiteral("second")});
  EXPECT_TRUE(V().orders.isEmpty());
  Run([&] { NewOrder(S(), OrderSkeleton::Empty); });
  OrderTyped(S(), {QStringLiteral("third")});
  SelectRace(QStringLiteral("Lyra"));
  EXPECT_EQ(Lines(QStringLiteral("Vega07.ord")), QStringList{QStringLiteral("third")});
  EXPECT_TRUE(QDir(dir(QStringLiteral("Andromeda/Lyra/!!ORD/"))).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(S().views.typedOrder.has_value());

  // Nothing typed since: nothing is written (an order the client changed meanwhile stays).
  SelectRace(QStringLiteral("Vega"));
  dir.Write(QStringLiteral("Andromeda/Vega/!!ORD/Vega10.ord"), "from the client\r\n");
  SaveTypedOrder(S());
  EXPECT_EQ(Lines(QStringLiteral("Vega10.ord")), QStringList{QStringLiteral("from the client")});
}

TEST_F(OrderTest, DeletingAsksAndTakesWhatWasTypedIntoItAlong) {
  Run([&] { NewOrder(S(), OrderSkeleton::Empty); });
  OrderTyped(S(), {QStringLiteral("typed")});
  dialogs.okCancel = {false};
  Run([&] { DeleteSelectedOrder(S()); });
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете удалить приказ  : \"Vega10.ord\"  ?")});
  EXPECT_EQ(Lines(QStringLiteral("Vega10.ord")), QStringList{QStringLiteral("typed")});  // kept, with what was typed

  OrderTyped(S(), {QStringLiteral("typed again")});
  dialogs.okCancel = {true};
  DeleteSelectedOrder(S());  // even without the save of a command first
  EXPECT_FALSE(QFileInfo::exists(Orders() + QStringLiteral("Vega10.ord")));
  EXPECT_TRUE(V().orders.isEmpty());
  EXPECT_TRUE(V().orderText.isEmpty());
  SaveTypedOrder(S());
  EXPECT_FALSE(QFileInfo::exists(Orders() + QStringLiteral("Vega10.ord")));  // not brought back
}

TEST_F(OrderTest, AnOrderThatCannotBeDeletedIsSaid) {
  Run([&] { NewOrder(S(), OrderSkeleton::Empty); });
  const QString path = Orders() + QStringLiteral("Vega10.ord");
  QFile::remove(path);
  QDir().mkdir(path);  // a folder where the file was: removing it as a file fails
  S().views.race.orders = {QStringLiteral("Vega10.ord")};
  S().views.race.selectedOrder = 0;
  ClearShown();
  dialogs.okCancel = {true};
  Run([&] { DeleteSelectedOrder(S()); });
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Message: Ошибка при удалении файла : \"") + path + u'"');
}

TEST_F(OrderTest, SendingHandsTheEditorsTextToTheMailClient) {
  Run([&] { SendOrder(S()); });  // no order selected: nothing
  EXPECT_TRUE(desktop.mailRequests.isEmpty());
  Run([&] { NewOrder(S(), OrderSkeleton::Query); });
  OrderTyped(S(), {QStringLiteral("#query game Andromeda pw"), QStringLiteral("more")});
  Run([&] { SendOrder(S()); });
  EXPECT_EQ(desktop.clipboard, QStringLiteral("#query game Andromeda pw\nmore"));
  ASSERT_EQ(desktop.mailRequests.size(), 1);
  EXPECT_EQ(desktop.mailRequests[0], QByteArray("mailto:orders@server.org?Subject=Orders%20Vega"));

  Run([&] { OpenOrderInEditor(S()); });
  EXPECT_EQ(dir.Read(QStringLiteral("~temp.txt")), QByteArray("#query game Andromeda pw\r\nmore\r\n"));
  EXPECT_EQ(desktop.openedDocuments.last(), dir(QStringLiteral("~temp.txt")));
}

// Shown after a change of race record when the race has no order for its
// selected turn and it is the player's race or its report is of the
// game's latest turn.
TEST_F(OrderTest, TheWarningFollowsItsRule) {
  struct Case {
    const char* race;
    bool yours;
    int report;  // the report selected: 0 turn 7, 1 turn 10
    bool order;
    bool shown;
  } cases[] = {
      {"Vega", true, 1, false, true},  {"Vega", true, 0, false, true},  {"Lyra", false, 1, false, true},
      {"Lyra", false, 0, false, false}, {"Vega", true, 1, true, false}, {"Lyra", false, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.race);
    QDir(dir(QStringLiteral("Andromeda/Vega/!!ORD"))).removeRecursively();
    QDir(dir(QStringLiteral("Andromeda/Lyra/!!ORD"))).removeRecursively();
    const QString race = QString::fromLatin1(c.race);
    if (c.order) dir.Write(QStringLiteral("Andromeda/%1/!!ORD/%1%2.ord").arg(race).arg(c.report ? 10 : 7, 2, 10, QChar(u'0')), "x\r\n");
    S().yourRace = c.yours ? race : QStringLiteral("Orion");
    SelectRace(race == QStringLiteral("Vega") ? QStringLiteral("Lyra") : QStringLiteral("Vega"));
    SelectRace(race);
    SelectReport(S(), c.report);
    EvaluateNoOrderWarning(S());  // as the next change of race record does
    EXPECT_EQ(NoOrderWarning(S()), c.shown);
  }
}

}  // namespace
}  // namespace zunt
