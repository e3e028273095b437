// When a view is read: a view whose cursor moves run no rule is read when
// first looked at, a memo field when asked for, and a filter or order set
// again reads nothing while the store holds what the view was read from.
// Each must show what reading everything at once would show.
#include <gtest/gtest.h>

#include <functional>

#include "app/errors.h"
#include "database/fields.h"
#include "database/schema.h"
#include "database/search_index.h"
#include "database/store.h"
#include "database/table.h"
#include "support/printers.h"
#include "support/temp_folder.h"
#include "support/view_log.h"

namespace zunt {
namespace {

using namespace fields;

const Table::Filter kGameG{{kGame, QStringLiteral("G")}};

using test::ViewLog;

class TableReading : public ::testing::Test {
 protected:
  test::TempFolder dir;
  std::unique_ptr<Store> store = Store::Open(dir(QStringLiteral("Zunt.db")));
  Table lazy{schema::Mails()};

  void SetUp() override {
    Fill(*store);
    lazy.Open(store.get());
  }

  static void Fill(const Store& store) {
    // Numbers out of rowid order, topics out of number order, some empty.
    const int numbers[] = {5, 2, 9, 1, 7, 3, 8, 4, 6, 12, 10, 11};
    for (int i = 0; i < 12; ++i)
      AddLetter(store, QStringLiteral("G"), numbers[i], i % 2 ? QStringLiteral("Lyra") : QStringLiteral("Vega"),
                i % 4 == 3 ? QString() : QStringLiteral("topic %1").arg((i * 7) % 5));
    for (int n = 1; n <= 3; ++n) AddLetter(store, QStringLiteral("H"), n, QStringLiteral("Lyra"), QStringLiteral("h"));
  }

  void AddLetter(const QString& game, int num, const QString& race, const QString& topic) {
    AddLetter(*store, game, num, race, topic);
  }

  static void AddLetter(const Store& store, const QString& game, int num, const QString& race, const QString& topic) {
    store.Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE, TOPIC, MAIL) VALUES (?, ?, 'Own', ?, ?, ?)"),
               {game, num, race, topic, QStringLiteral("text of %1 %2").arg(game).arg(num)});
  }

  QString StoredMail(int num) {
    const QStringList rows =
        store->Column(QStringLiteral("SELECT MAIL FROM Mails WHERE GAME = 'G' AND NUM = %1").arg(num));
    return rows.isEmpty() ? QStringLiteral("(none)") : rows.first();
  }
};

// Everything a view shows: its rows (number, topic, text) and its cursor
// with the current record's text.
QStringList Shown(const Table& t) {
  QStringList shown;
  for (int i = 0; i < t.Count(); ++i)
    shown << QStringLiteral("%1|%2|%3").arg(t.ValueAt(i, kNum).toString(), t.ValueAt(i, kTopic).toString(),
                                           t.ValueAt(i, kMail).toString());
  shown << QStringLiteral("at %1: %2 %3").arg(t.Position()).arg(t.Text(kNum), t.Text(kMail));
  return shown;
}

// A letter numbered after the last of the view in number order, appended
// as a mail filter's delivery appends it.
void AppendAfterLast(Table& t, const Table::Filter& filter) {
  t.SetFilter(filter);
  t.SetIndex(kNum);
  t.Last();
  const std::optional<QVariant> last = t.LastValue(kNum);
  const QString game = filter.first().second.toString();
  t.AppendUnread({game, last ? last->toInt() + 1 : 1, QStringLiteral("Own"), QStringLiteral("Lyra"), QStringLiteral("Lyra"),
                  QStringLiteral("Own"), 3, QDate(2024, 5, 1), QStringLiteral("appended"), 1, QStringLiteral("a new text")});
}

// The same steps on a view read at once (its rule makes each cursor move
// read it) and on one read when first looked at: both show the same.
TEST_F(TableReading, AViewReadLaterShowsWhatOneReadAtOnceShows) {
  using Steps = std::function<void(Table&, const Store&)>;
  const Table::Filter lyra{{kGame, QStringLiteral("G")}, {kRaceSlave, QStringLiteral("Lyra")}};
  const struct Case {
    const char* name;
    Steps steps;
  } cases[] = {
      {"opened", [](Table&, const Store&) {}},
      {"filtered, on the last", [](Table& t, const Store&) { t.SetFilter(kGameG); t.Last(); }},
      {"on the last, then another order",
       [](Table& t, const Store&) { t.SetFilter(kGameG); t.Last(); t.SetIndex(kTopic); }},
      {"on the first, then two orders",
       [](Table& t, const Store&) { t.SetFilter(kGameG); t.SetIndex(kTopic); t.SetIndex(kRaceSlave); }},
      {"on the last, order there and back",
       [](Table& t, const Store&) { t.SetFilter(kGameG); t.Last(); t.SetIndex(kTopic); t.SetIndex(kNum); }},
      {"order, filter, first", [&](Table& t, const Store&) { t.SetIndex(kTopic); t.SetFilter(lyra); t.First(); }},
      {"a record chosen, then another order",
       [](Table& t, const Store&) { t.SetFilter(kGameG); t.MoveTo(3); t.SetIndex(kTopic); }},
      {"last, then first",
       [](Table& t, const Store&) { t.SetFilter(kGameG); t.Last(); t.SetIndex(kTopic); t.First(); }},
      {"an empty view",
       [](Table& t, const Store&) { t.SetFilter({{kGame, QStringLiteral("none")}}); t.Last(); t.SetIndex(kTopic); }},
      {"a letter written between",
       [](Table& t, const Store& store) {
         t.SetFilter(kGameG);
         t.Last();
         AddLetter(store, QStringLiteral("G"), 13, QStringLiteral("Lyra"), QStringLiteral("late"));
         t.SetFilter(kGameG);
         t.Last();
       }},
      {"a letter appended after the last number, not looked at",
       [&](Table& t, const Store&) { AppendAfterLast(t, lyra); }},
      {"a letter appended after the last number, looked at",
       [&](Table& t, const Store&) {
         t.SetFilter(lyra);
         t.Count();
         AppendAfterLast(t, lyra);
       }},
      {"the first letter appended to an empty view",
       [](Table& t, const Store&) { AppendAfterLast(t, {{kGame, QStringLiteral("none")}}); }},
      {"a letter written after it was looked at",
       [](Table& t, const Store& store) {
         t.SetFilter(kGameG);
         t.Last();
         t.Count();
         AddLetter(store, QStringLiteral("G"), 13, QStringLiteral("Lyra"), QStringLiteral("late"));
         t.SetIndex(kNum);
         t.SetFilter(kGameG);
         t.Last();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList shown[2];
    for (const bool atOnce : {true, false}) {
      test::TempFolder folder;
      const std::unique_ptr<Store> own = Store::Open(folder(QStringLiteral("Zunt.db")));
      Fill(*own);
      Table t{schema::Mails()};
      if (atOnce) t.afterScroll = [](Table&) {};
      t.Open(own.get());
      c.steps(t, *own);
      shown[atOnce] = Shown(t);
      t.Close();
    }
    EXPECT_EQ(shown[false], shown[true]);
  }
}

// A long text is read when asked for, as stored then, and stays so until
// the view is read anew; a record deleted meanwhile has none.
TEST_F(TableReading, AMemoIsReadWhenAskedForAsTheStoreHoldsIt) {
  lazy.SetFilter(kGameG);
  lazy.SetIndex(kNum);
  lazy.First();
  ASSERT_EQ(lazy.Integer(kNum), 1);
  store->Run(QStringLiteral("UPDATE Mails SET MAIL = 'changed' WHERE GAME = 'G' AND NUM = 1"));
  EXPECT_EQ(lazy.Text(kMail), QStringLiteral("changed"));
  store->Run(QStringLiteral("UPDATE Mails SET MAIL = 'changed again' WHERE GAME = 'G' AND NUM = 1"));
  EXPECT_EQ(lazy.Text(kMail), QStringLiteral("changed"));  // what the list shows stays until it is read anew
  lazy.SetFilter(kGameG);
  EXPECT_EQ(lazy.Text(kMail), QStringLiteral("changed again"));

  store->Run(QStringLiteral("DELETE FROM Mails WHERE GAME = 'G' AND NUM = 2"));
  EXPECT_EQ(lazy.ValueAt(1, kNum).toInt(), 2);
  EXPECT_EQ(lazy.ValueAt(1, kMail).toString(), QString());
  EXPECT_EQ(lazy.ValueAt(2, kMail).toString(), QStringLiteral("text of G 3"));
}

// Changing another field of a record whose text was not read yet stores the
// text as it was, and the text being edited is the stored one.
TEST_F(TableReading, AnEditKeepsTheTextNotReadYet) {
  lazy.SetFilter(kGameG);
  lazy.SetIndex(kNum);
  lazy.Last();
  lazy.SetValue(kTopic, QStringLiteral("new topic"));
  EXPECT_EQ(lazy.Text(kMail), QStringLiteral("text of G 12"));
  EXPECT_EQ(lazy.StoredValue(kMail).toString(), QStringLiteral("text of G 12"));
  EXPECT_EQ(lazy.ValueAt(0, kMail).toString(), QStringLiteral("text of G 1"));
  lazy.Post();
  EXPECT_EQ(StoredMail(12), QStringLiteral("text of G 12"));
  lazy.MoveTo(4);
  lazy.SetValue(kMail, QStringLiteral("typed"));
  lazy.Prior();  // stores it
  EXPECT_EQ(StoredMail(5), QStringLiteral("typed"));
  EXPECT_EQ(lazy.ValueAt(4, kMail).toString(), QStringLiteral("typed"));
  EXPECT_EQ(lazy.Text(kMail), QStringLiteral("text of G 4"));
}

// A post writes the fields that changed and no other: what another
// connection stored in the others meanwhile stays, and a field no search
// document reads (the unanswered mark) leaves the search index alone,
// instead of every index entry written and the letter noted for indexing.
TEST_F(TableReading, APostWritesOnlyTheFieldsThatChanged) {
  lazy.SetFilter(kGameG);
  lazy.SetIndex(kNum);
  lazy.First();
  ASSERT_EQ(lazy.Integer(kNum), 1);
  store->Run(QStringLiteral("UPDATE Mails SET TOPIC = 'by the other' WHERE GAME = 'G' AND NUM = 1"));
  search_index::CatchUp(*store);
  const qint64 before = store->ChangeCount();
  lazy.SetValue(kItsIn, 1);
  lazy.Post();
  EXPECT_EQ(store->ChangeCount() - before, 1);  // the row; no trigger notes it
  EXPECT_EQ(store->Column(QStringLiteral("SELECT TOPIC || '/' || ITSIN FROM Mails WHERE GAME = 'G' AND NUM = 1")),
            QStringList{QStringLiteral("by the other/1")});
  // Nothing changed: nothing written.
  const qint64 unchanged = store->ChangeCount();
  lazy.SetValue(kItsIn, 1);
  lazy.Post();
  EXPECT_EQ(store->ChangeCount(), unchanged);
  EXPECT_FALSE(search_index::HasPending(*store));
  // A text a document reads is indexed anew with it.
  lazy.SetValue(kMail, QStringLiteral("edited text"));
  lazy.Post();
  EXPECT_EQ(StoredMail(1), QStringLiteral("edited text"));
  EXPECT_TRUE(search_index::HasPending(*store));
  search_index::CatchUp(*store);
  EXPECT_EQ(store->Column(QStringLiteral("SELECT count(*) FROM search_index WHERE search_index MATCH 'edited'")),
            QStringList{QStringLiteral("1")});
}

// A filter set again reads nothing while nothing was written; a write, a
// commit of another connection or a level rolled back reads it anew.
TEST_F(TableReading, TheSameFilterReadsTheViewAnewOnlyWhenTheStoreChanged) {
  lazy.SetFilter(kGameG);
  ASSERT_EQ(lazy.Count(), 12);
  ViewLog log(lazy);
  lazy.SetFilter(kGameG);
  lazy.SetIndex(lazy.Index());
  EXPECT_EQ(log.events, QStringList());
  EXPECT_EQ(lazy.Position(), 0);

  const struct Case {
    const char* name;
    std::function<void()> change;
    int count;
  } cases[] = {
      {"a letter written on this connection",
       [this] { AddLetter(QStringLiteral("G"), 20, QStringLiteral("Vega"), QStringLiteral("x")); }, 13},
      {"a letter deleted by another connection",
       [this] {
         const std::unique_ptr<Store> other = Store::Open(store->Path());
         other->Run(QStringLiteral("DELETE FROM Mails WHERE GAME = 'G' AND NUM = 20"));
       },
       12},
      {"a letter written in a level rolled back",
       [this] {
         store->Begin();
         AddLetter(QStringLiteral("G"), 21, QStringLiteral("Vega"), QStringLiteral("x"));
         lazy.SetFilter(kGameG);
         EXPECT_EQ(lazy.Count(), 13);  // read inside the transaction
         store->Rollback();
       },
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    log.events.clear();
    lazy.SetFilter(kGameG);
    EXPECT_EQ(log.events, QStringList{QStringLiteral("reset")});
    EXPECT_EQ(lazy.Count(), c.count);
  }
}

// After a rollback the view is read as the store holds it, whether it was
// read already or only marked to be.
TEST_F(TableReading, ARereadAfterARollbackShowsTheStore) {
  for (const bool readBefore : {true, false}) {
    SCOPED_TRACE(readBefore);
    lazy.SetFilter(kGameG);
    lazy.SetIndex(kNum);
    if (readBefore) lazy.MoveTo(4);
    store->Begin();
    lazy.Last();
    lazy.Append({QStringLiteral("G"), 30, QStringLiteral("Own"), QStringLiteral("Vega"), QString(), QString(), 1,
                 QDate(2024, 1, 1), QStringLiteral("undone"), 1, QStringLiteral("undone text")});
    if (!readBefore) lazy.SetIndex(kTopic);
    store->Rollback();
    lazy.Reread();
    EXPECT_EQ(lazy.Count(), 12);
    EXPECT_EQ(lazy.FindRow(kNum, 30), -1);
    EXPECT_GE(lazy.Position(), 0);  // on a record of the view
    EXPECT_EQ(lazy.Text(kMail), StoredMail(lazy.Integer(kNum)));
  }
}

// Set aside and put back: a view marked to be read, and the texts shown,
// come back as the store holds them, saying what changed.
TEST_F(TableReading, BackInItsPlaceTheTextsShownAreComparedWithTheStore) {
  lazy.SetFilter(kGameG);
  lazy.SetIndex(kNum);
  lazy.KeepPlace();  // not read yet
  lazy.SetFilter({{kGame, QStringLiteral("H")}});
  lazy.Last();
  lazy.ReturnToPlace();
  EXPECT_EQ(lazy.CurrentFilter(), kGameG);
  EXPECT_EQ(lazy.Count(), 12);
  EXPECT_EQ(lazy.Position(), 0);
  EXPECT_EQ(lazy.Text(kNum), QStringLiteral("1"));

  lazy.MoveTo(2);
  EXPECT_EQ(lazy.Text(kMail), QStringLiteral("text of G 3"));  // shown
  lazy.SetValue(kTopic, QStringLiteral("typed"));
  ViewLog log(lazy);
  lazy.KeepPlace();
  store->Run(QStringLiteral("UPDATE Mails SET MAIL = 'the work''s' WHERE GAME = 'G' AND NUM IN (3, 6)"));
  lazy.ReturnToPlace();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("changed 2")});  // 6's text was never shown
  ASSERT_TRUE(lazy.IsEditing());
  EXPECT_EQ(lazy.Text(kTopic), QStringLiteral("typed"));
  EXPECT_EQ(lazy.Text(kMail), QStringLiteral("the work's"));
  EXPECT_EQ(lazy.ValueAt(5, kMail).toString(), QStringLiteral("the work's"));
  lazy.Post();
  EXPECT_EQ(StoredMail(3), QStringLiteral("the work's"));
}

// With the signals held, a grid that reads its view at every word it hears
// reads it once, as the work left it, and hears that once: after work that
// ended and after work that failed (the failure still propagating). A
// table silenced before stays silent.
TEST_F(TableReading, HeldSignalsAreToldOnceWithTheViewAsTheWorkLeftIt) {
  const Table::Filter lyra{{kGame, QStringLiteral("G")}, {kRaceSlave, QStringLiteral("Lyra")}};
  const struct Case {
    const char* name;
    bool fails;
    bool silencedBefore;
    QStringList heard;
  } cases[] = {
      {"the work ends", false, false, {QStringLiteral("reset 6"), QStringLiteral("current 5")}},
      {"the work fails", true, false, {QStringLiteral("reset 6"), QStringLiteral("current 5")}},
      {"a table silenced before", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t{schema::Mails()};
    Table other{schema::Races()};
    QStringList heard;
    // As a grid: the row count at a reset, the row at a cursor move.
    QObject::connect(&t, &Table::Reset, [&] { heard << QStringLiteral("reset %1").arg(t.Count()); });
    QObject::connect(&t, &Table::CurrentChanged, [&] { heard << QStringLiteral("current %1").arg(t.Position()); });
    t.blockSignals(c.silencedBefore);
    const auto work = [&] {
      t.SetFilter(kGameG);
      t.Open(store.get());
      t.Last();
      t.SetFilter(lyra);
      t.Last();
      if (c.fails) throw MyInvalid(QStringLiteral("refused"));
    };
    if (c.fails)
      EXPECT_THROW(Table::WithSignalsHeld({&t, &other}, work), MyInvalid);
    else
      Table::WithSignalsHeld({&t, &other}, work);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(t.signalsBlocked(), c.silencedBefore);
    EXPECT_FALSE(other.signalsBlocked());
  }
  // Unheld, the same steps are heard one by one, the whole game read first.
  Table t{schema::Mails()};
  QStringList heard;
  QObject::connect(&t, &Table::Reset, [&] { heard << QStringLiteral("reset %1").arg(t.Count()); });
  t.SetFilter(kGameG);
  t.Open(store.get());
  t.SetFilter(lyra);
  EXPECT_EQ(heard, (QStringList{QStringLiteral("reset 12"), QStringLiteral("reset 6")}));
}

}  // namespace
}  // namespace zunt
