/*
 * Checks the takeover of old DBF tables by starting a session in a temporary folder that holds
 * copies of them, then comparing the new tables with values written out here. The fixture puts the
 * files in place, hashes them and starts the session, in that order, so a fixture test begins with
 * the import already done. One test starts a second session over the same folder; another begins
 * with a damaged table and expects the start to fail and leave no store.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>

#include "database/legacy_import.h"
#include "support/fake_session.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

// The old tables under fixtures/ were written by python3-dbf, not by this program.
const QStringList kFixtures{QStringLiteral("games.DBF"), QStringLiteral("games.DBT"), QStringLiteral("Races.dbf"),
                            QStringLiteral("Races.dbt"), QStringLiteral("LOpt.DBF"), QStringLiteral("OptGame.DBF")};

class LegacyImportTest : public test::SessionTest {
 protected:
  void SetUp() override {
    for (const QString& name : kFixtures) {
      QFile f(QStringLiteral(ZUNT_TEST_DATA "/fixtures/") + name);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // The letter case of the old files varies between installations.
      dir.Write(name == QStringLiteral("games.DBT") ? QStringLiteral("GAMES.dbt") : name, f.readAll());
    }
    // Taken before Start(): a hash made afterwards would already include any change by the import,
    // and the later comparison would prove nothing.
    before = Hashes();
    Start();
  }
  QMap<QString, QByteArray> Hashes() {
    QMap<QString, QByteArray> h;
    // The new store is created in this same folder, so names beginning with Zunt are left out;
    // otherwise the two maps would differ after each start.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
      if (!name.startsWith(QStringLiteral("Zunt")))
        h[name] = QCryptographicHash::hash(dir.Read(name), QCryptographicHash::Sha256);
    return h;
  }
  QMap<QString, QByteArray> before;
};

TEST_F(LegacyImportTest, TakesOverEveryRecordAndLeavesTheOldFilesAlone) {
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(CountRows(QStringLiteral("games")), 3);
  EXPECT_EQ(CountRows(QStringLiteral("LOpt")), 3);
  EXPECT_EQ(Hashes(), before);
  SelectGame(QStringLiteral("Андромеда"));
  Table& g = T().games;
  EXPECT_EQ(g.Text(QStringLiteral("GAMEINDEX")), QStringLiteral("АНДРОМЕДА"));
  EXPECT_EQ(g.Integer(QStringLiteral("NUMTURN")), 12);
  EXPECT_EQ(g.Date(QStringLiteral("DATETURN")), QDate(2003, 5, 14));
  EXPECT_EQ(g.Lines(QStringLiteral("LETTER")),
            (QStringList{QStringLiteral("Здравствуйте, %RACE%!"), QString(), QStringLiteral("Ваш ход принят.")}));
  EXPECT_GE(T().races.Count(), 2);
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(T().races.Text(QStringLiteral("RACE_RIP")), QStringLiteral("Vega_RIP"));
  SelectGame(QStringLiteral("Orion Spur"));
  EXPECT_TRUE(T().games.IsNull(QStringLiteral("DATETURN")));
  EXPECT_TRUE(T().games.IsNull(QStringLiteral("DATESTART")));
}

TEST_F(LegacyImportTest, HappensOnlyOnce) {
  // The old files still list three games. A second import would bring Beta back and make the count
  // 3 instead of 2.
  S().store->Run(QStringLiteral("DELETE FROM games WHERE GAME = 'Beta'"));
  session.reset();
  Start();
  EXPECT_EQ(CountRows(QStringLiteral("games")), 2);
}

TEST(LegacyImport, ABrokenOldTableLeavesNoStoreBehind) {
  test::TempFolder dir;
  // A DBF header takes 32 bytes, so three bytes cannot hold a whole one.
  dir.Write(QStringLiteral("games.DBF"), QByteArray("\x83\x01\x02", 3));
  test::FakeSession fake(dir.path());
  test::FakeDialogs& dialogs = fake.dialogs;
  Session& session = fake.session;
  EXPECT_FALSE(RunCommand(session, [&] { StartSession(session); }, false));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("ErrorBox: "))) << dialogs.shown[0].toStdString();
  EXPECT_FALSE(dir.Exists(QStringLiteral("Zunt.db")));
  EXPECT_FALSE(session.tablesOpened);
}

}  // namespace
}  // namespace zunt
