#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSqlQuery>

#include "app/errors.h"
#include "database/field_values.h"
#include "database/fields.h"
#include "database/schema.h"
#include "database/store.h"
#include "database/table.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

class StoreTest : public ::testing::Test {
 protected:
  test::TempFolder dir;
  std::unique_ptr<Store> store = Store::Open(dir(QStringLiteral("Zunt.db")));
};

TEST_F(StoreTest, CreatesThePrivateWalFileWithTheNineTables) {
  EXPECT_TRUE(store->CreatedNow());
  const QFileDevice::Permissions p = QFileInfo(store->Path()).permissions();
  EXPECT_TRUE(p & QFileDevice::ReadOwner);
  EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
  EXPECT_EQ(store->Column(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("wal")});

  for (const TableDef* def : schema::All()) {
    QStringList columns;
    QSqlQuery q = store->Run(QStringLiteral("PRAGMA table_info(\"%1\")").arg(def->name));
    while (q.next()) columns << q.value(1).toString();
    QStringList expected;
    for (const FieldDef& f : def->fields) expected << f.name;
    EXPECT_EQ(columns, expected) << def->name.toStdString();
    const QStringList indexes =
        store->Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='%1'").arg(def->name));
    for (const QString& index : def->indexes) EXPECT_TRUE(indexes.contains(def->name + u'_' + index)) << index.toStdString();
  }
  EXPECT_EQ(schema::All().size(), 9);
}

TEST_F(StoreTest, ReopeningKeepsTheData) {
  store->Run(QStringLiteral("INSERT INTO LOpt (CODEOPTION, NAMEOPTION) VALUES (?, ?)"), {1, QStringLiteral("Опция")});
  store.reset();
  store = Store::Open(dir(QStringLiteral("Zunt.db")));
  EXPECT_FALSE(store->CreatedNow());
  EXPECT_EQ(store->Column(QStringLiteral("SELECT NAMEOPTION FROM LOpt")), QStringList{QStringLiteral("Опция")});
}

TEST_F(StoreTest, AFileThatIsNotADatabaseIsAnError) {
  dir.Write(QStringLiteral("bad.db"), QByteArray(4096, 'x'));
  EXPECT_THROW(Store::Open(dir(QStringLiteral("bad.db"))), StoreError);
}

class TableTest : public StoreTest {
 protected:
  Table races{schema::Races()};
  int scrolls = 0;

  void SetUp() override {
    const char* names[] = {"vega", "Altair", "Ящер", "Lyra", "ab"};
    for (const char* n : names) {
      const QString name = QString::fromUtf8(n);
      store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('G', ?, ?)"), {name, name.toUpper()});
    }
    store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('Other', 'Zed', 'ZED')"));
    races.afterScroll = [this](Table&) { ++scrolls; };
    races.Open(store.get());
  }

  QStringList Names() {
    QStringList names;
    for (int i = 0; i < races.Count(); ++i) names << races.ValueAt(i, fields::kRace).toString();
    return names;
  }
};

TEST_F(TableTest, OrdersByTheActiveIndexAndFilters) {
  EXPECT_EQ(scrolls, 1);  // opening a table with records
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("ab"), QStringLiteral("Altair"), QStringLiteral("Lyra"),
                                  QStringLiteral("vega"), QStringLiteral("Zed"), QStringLiteral("Ящер")}));
  races.SetFilter({{QStringLiteral("GAME"), QStringLiteral("G")}});
  EXPECT_EQ(scrolls, 2);
  EXPECT_EQ(races.Position(), 0);
  EXPECT_EQ(races.Count(), 5);
  races.MoveTo(2);
  races.SetIndex(QStringLiteral("RACE"));  // keeps the record
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Lyra"));
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("Altair"), QStringLiteral("Lyra"), QStringLiteral("ab"),
                                  QStringLiteral("vega"), QStringLiteral("Ящер")}));
  races.SetFilter({{QStringLiteral("GAME"), QStringLiteral("nobody")}});
  EXPECT_TRUE(races.IsEmpty());
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QString());
}

TEST_F(TableTest, FindKeyMovesOnlyWhenFoundAndFindNearestRunsNoRule) {
  races.SetIndex(QStringLiteral("RACE"));
  const int before = scrolls;
  EXPECT_FALSE(races.FindKey(QStringLiteral("VEGA")));  // exact, with case
  EXPECT_EQ(scrolls, before);
  EXPECT_TRUE(races.FindKey(QStringLiteral("vega")));
  EXPECT_EQ(scrolls, before + 1);
  races.SetIndex(QStringLiteral("RACEINDEX"));
  races.FindNearest(QStringLiteral("AL"));
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Altair"));
  races.FindNearest(QStringLiteral("M"));
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("vega"));
  races.FindNearest(QStringLiteral("ЯЯЯ"));
  EXPECT_EQ(races.Position(), races.Count() - 1);
  EXPECT_EQ(scrolls, before + 1);
}

TEST_F(TableTest, EditsStayInTheBufferUntilPosted) {
  races.First();
  races.SetValue(QStringLiteral("PSW"), QStringLiteral("pw  "));
  EXPECT_TRUE(races.IsEditing());
  EXPECT_EQ(races.Text(QStringLiteral("PSW")), QStringLiteral("pw"));  // stored without trailing blanks
  EXPECT_EQ(store->Column(QStringLiteral("SELECT PSW FROM Races WHERE RACE='ab'")), QStringList{QString()});
  races.Next();  // moving stores the edit
  EXPECT_FALSE(races.IsEditing());
  EXPECT_EQ(store->Column(QStringLiteral("SELECT PSW FROM Races WHERE RACE='ab'")), QStringList{QStringLiteral("pw")});
  races.SetValue(QStringLiteral("PSW"), QStringLiteral("x"));
  races.Cancel();
  EXPECT_EQ(races.Text(QStringLiteral("PSW")), QString());
}

TEST_F(TableTest, ARefusedStoreKeepsTheEditAndBlocksTheMove) {
  races.beforePost = [](Table& t) {
    if (t.Text(QStringLiteral("PSW")) == QStringLiteral("bad")) throw MyInvalid(QStringLiteral("refused"));
  };
  races.First();
  races.SetValue(QStringLiteral("PSW"), QStringLiteral("bad"));
  EXPECT_THROW(races.Next(), MyInvalid);
  EXPECT_EQ(races.Position(), 0);
  EXPECT_TRUE(races.IsEditing());
}

TEST_F(TableTest, AppendRunsTheRulesButNoScrollAndDeleteGoesToTheNeighbour) {
  int inserts = 0;
  races.onNewRecord = [&](Table& t) {
    ++inserts;
    t.SetValue(QStringLiteral("PSW"), QStringLiteral("default"));
  };
  const int before = scrolls;
  races.Append({QStringLiteral("G"), QStringLiteral("Новая"), QStringLiteral("Новая_RIP")});
  EXPECT_EQ(races.Text(QStringLiteral("PSW")), QStringLiteral("default"));
  EXPECT_EQ(inserts, 1);
  EXPECT_EQ(scrolls, before);
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Новая"));
  EXPECT_EQ(races.Text(QStringLiteral("GAME")), QStringLiteral("G"));
  EXPECT_EQ(races.Integer(QStringLiteral("YESLETTER")), 0);
  EXPECT_TRUE(races.IsNull(QStringLiteral("YESLETTER")));

  races.SetIndex(QStringLiteral("RACE"));
  ASSERT_TRUE(races.FindKey(QStringLiteral("Lyra")));
  races.Delete();
  EXPECT_EQ(races.Text(QStringLiteral("RACE")), QStringLiteral("Zed"));
  races.Last();
  races.Delete();
  EXPECT_EQ(races.Position(), races.Count() - 1);
}

TEST_F(TableTest, ValuesOfEveryTypeRoundTrip) {
  Table games{schema::Games()};
  games.Open(store.get());
  games.Insert();
  games.SetValue(QStringLiteral("GAME"), QStringLiteral("O'Neil \"X\""));
  games.SetValue(QStringLiteral("NUMTURN"), 12);
  games.SetValue(QStringLiteral("DATETURN"), QDate(2002, 4, 6));
  games.SetValue(QStringLiteral("CHARINTO"), QStringLiteral("3"));
  games.SetLines(QStringLiteral("INFO"), {QStringLiteral("первая"), QString(), QStringLiteral("третья")});
  games.Post();
  games.First();
  EXPECT_EQ(games.Number(QStringLiteral("NUMTURN")), 12.0);
  EXPECT_EQ(games.Date(QStringLiteral("DATETURN")), QDate(2002, 4, 6));
  EXPECT_TRUE(games.IsNull(QStringLiteral("DATESTART")));
  EXPECT_EQ(games.Integer(QStringLiteral("CHARINTO")), 3);
  EXPECT_EQ(games.Lines(QStringLiteral("INFO")), (QStringList{QStringLiteral("первая"), QString(), QStringLiteral("третья")}));
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATETURN FROM games")), QStringList{QStringLiteral("2002-04-06")});
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATESTART IS NULL FROM games")), QStringList{QStringLiteral("1")});
  games.SetFilter({{QStringLiteral("GAME"), QStringLiteral("O'Neil \"X\"")}});
  EXPECT_EQ(games.Count(), 1);
}

// What the view tells its grids, in order.
struct ViewLog {
  explicit ViewLog(Table& t) {
    QObject::connect(&t, &Table::Reset, [this] { events << QStringLiteral("reset"); });
    QObject::connect(&t, &Table::RowChanged, [this](int r) { events << QStringLiteral("changed %1").arg(r); });
    QObject::connect(&t, &Table::RowInserted, [this](int r) { events << QStringLiteral("inserted %1").arg(r); });
    QObject::connect(&t, &Table::RowRemoved, [this](int r) { events << QStringLiteral("removed %1").arg(r); });
    QObject::connect(&t, &Table::RowMoved, [this](int f, int to) { events << QStringLiteral("moved %1 %2").arg(f).arg(to); });
  }
  QStringList events;
};

TEST_F(TableTest, StoringARecordChangesItsRowInPlaceInIndexOrder) {
  races.SetFilter({{fields::kGame, QStringLiteral("G")}});
  ViewLog log(races);
  // Names: ab Altair Lyra vega Ящер
  races.MoveTo(3);
  races.SetValue(fields::kPassword, QStringLiteral("pw"));
  races.Post();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("changed 3")});  // no reset: an open cell editor survives
  log.events.clear();

  // A new index key moves the row where reading the view anew would put it.
  races.MoveTo(0);
  races.SetValue(fields::kRaceIndex, QStringLiteral("LZ"));
  races.Post();
  EXPECT_EQ(log.events, (QStringList{QStringLiteral("moved 0 2"), QStringLiteral("changed 2")}));  // after LYRA
  EXPECT_EQ(races.Position(), 2);
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("ab"));
  Table fresh{schema::Races()};
  fresh.Open(store.get());
  fresh.SetFilter({{fields::kGame, QStringLiteral("G")}});
  QStringList reread;
  for (int i = 0; i < fresh.Count(); ++i) reread << fresh.ValueAt(i, fields::kRace).toString();
  EXPECT_EQ(Names(), reread);

  // A record the filter no longer takes leaves the view.
  log.events.clear();
  races.SetValue(fields::kGame, QStringLiteral("Other"));
  races.Post();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("removed 2")});
  EXPECT_EQ(races.Count(), 4);
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("vega"));  // the neighbour
}

TEST_F(TableTest, ANewRecordIsARowToTypeIntoAndNothingTypedStoresNothing) {
  races.SetFilter({{fields::kGame, QStringLiteral("G")}});
  races.onNewRecord = [](Table& t) { t.SetValue(fields::kGame, QStringLiteral("G")); };
  ViewLog log(races);
  races.MoveTo(2);
  races.Insert();
  EXPECT_EQ(log.events, QStringList{QStringLiteral("inserted 2")});
  EXPECT_EQ(races.Count(), 6);
  EXPECT_EQ(races.Position(), 2);
  EXPECT_EQ(races.ValueAt(2, fields::kGame).toString(), QStringLiteral("G"));  // the defaults show in the row
  EXPECT_FALSE(races.IsModified());

  // Leaving it untouched (the next command, a click elsewhere) drops it.
  races.CheckBrowseMode();
  EXPECT_FALSE(races.IsEditing());
  EXPECT_EQ(races.Count(), 5);
  EXPECT_EQ(store->Column(QStringLiteral("SELECT COUNT(*) FROM Races")), QStringList{QStringLiteral("6")});

  // A click on another row lands on the row clicked, counted before the new
  // record left.
  races.MoveTo(0);
  races.Insert();
  races.MoveTo(3);  // "Lyra" while the new record stands in row 0
  EXPECT_EQ(races.Text(fields::kRace), QStringLiteral("Lyra"));

  // Something typed is stored, and the row goes to its place.
  races.Insert();
  races.SetText(fields::kRace, QStringLiteral("Nova"));
  races.SetValue(fields::kRaceIndex, QStringLiteral("NOVA"));
  races.First();
  EXPECT_EQ(races.Count(), 6);
  EXPECT_EQ(races.FindRow(fields::kRace, QStringLiteral("Nova")), 3);
  EXPECT_EQ(store->Column(QStringLiteral("SELECT COUNT(*) FROM Races WHERE RACE = 'Nova'")), QStringList{QStringLiteral("1")});
}

TEST_F(StoreTest, TypedTextIsReadWhenTheRecordIsStored) {
  Table games{schema::Games()};
  games.Open(store.get());
  games.Insert();
  games.SetValue(fields::kGame, QStringLiteral("Alpha"));
  // Typing a date character by character stores nothing half typed.
  for (const char* typed : {"0", "06.", "06.04.20", "06.04.2002"})
    games.SetPendingText(fields::kDateStart, QString::fromLatin1(typed));
  EXPECT_EQ(games.PendingText(fields::kDateStart), QStringLiteral("06.04.2002"));
  games.Post();
  EXPECT_EQ(games.Date(fields::kDateStart), QDate(2002, 4, 6));
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATESTART FROM games")), QStringList{QStringLiteral("2002-04-06")});

  // Changing a stored date keeps a date; a text that is none refuses the
  // store with a message naming it and the field, and the edit stays.
  games.SetPendingText(fields::kDateStart, QStringLiteral("07/04/02"));
  games.Post();
  EXPECT_EQ(games.Date(fields::kDateStart), QDate(2002, 4, 7));
  games.SetPendingText(fields::kDateStart, QStringLiteral("32.13.2002"));
  try {
    games.Post();
    ADD_FAILURE() << "a date that is none was stored";
  } catch (const MyInvalid& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Неверная дата : \"32.13.2002\" (поле \"ДатаСтарта\"). Дата пишется так : 06.04.2002"));
  }
  EXPECT_TRUE(games.IsEditing());
  games.DropPendingText(fields::kDateStart);
  games.Post();
  EXPECT_EQ(store->Column(QStringLiteral("SELECT DATESTART FROM games")), QStringList{QStringLiteral("2002-04-07")});
}

TEST(FieldValues, TypedTextsBecomeValuesOfTheirType) {
  const TableDef& games = schema::Games();
  struct Case {
    const char* field;
    const char* typed;
    QVariant value;  // null with bad = false: an empty value
    bool bad = false;
  } cases[] = {
      {"DATESTART", "06.04.2002", QDate(2002, 4, 6)},
      {"DATESTART", " 06/04/02 ", QDate(2002, 4, 6)},
      {"DATESTART", "", QVariant()},
      {"DATESTART", "6.4.2002", {}, true},
      {"DATESTART", "29.02.2001", {}, true},
      {"NUMTURN", " 12 ", qint64(12)},
      {"NUMTURN", "1.5", {}, true},
      {"NUMTURN", "abc", {}, true},
      {"CHARINTO", "-5", -5},
      {"CHARINTO", "40000", {}, true},
      {"PRIM", " as typed ", QStringLiteral(" as typed ")},
  };
  for (const Case& c : cases) {
    const FieldDef& field = games.Field(QString::fromLatin1(c.field));
    if (c.bad) {
      EXPECT_THROW(FieldValueOfText(field, QString::fromLatin1(c.typed)), MyInvalid) << c.field << " " << c.typed;
      continue;
    }
    const QVariant v = FieldValueOfText(field, QString::fromLatin1(c.typed));
    EXPECT_EQ(v, c.value) << c.field << " " << c.typed;
  }
  EXPECT_EQ(FieldText(FieldType::Date, QDate(2002, 4, 6)), QStringLiteral("06.04.2002"));
  EXPECT_EQ(FieldText(FieldType::Date, QVariant()), QString());
  EXPECT_EQ(FieldText(FieldType::Number, 12.0), QStringLiteral("12"));
  EXPECT_EQ(FieldText(FieldType::Flag, true), QStringLiteral("1"));
  const FieldDef& yes = schema::GameOptions().Field(fields::kYes);
  EXPECT_EQ(FieldValueOfText(yes, QStringLiteral("1")), QVariant(true));
  EXPECT_THROW(FieldValueOfText(yes, QStringLiteral("2")), MyInvalid);
}

}  // namespace
}  // namespace zunt
