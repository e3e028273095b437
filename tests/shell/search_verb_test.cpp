// "zunt search" over a workspace built from the corpus: the hits a line,
// exit 1 for none, and a search beside a running window that takes letters.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "support/temp_folder.h"
#include "support/zunt_process.h"

namespace zunt {
namespace {

using namespace test::process;

// Runs the built program as separate processes on a small workspace and judges it by exit status,
// output and the index tables in its store. SetUp imports one turn from the corpus and names the
// player's own race, Letter then delivers texts to find, and Run adds the workspace to a command
// and hands back what the process gave. The tests differ in who else is at work meanwhile: nobody,
// a process that holds the workspace's lock, or an open window.
const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

class SearchVerb : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so letters delivered in one test are not found
  // in another.
  test::TempFolder dir;
  test::TempFolder runtime;

  void SetUp() override {
    QDir().mkpath(dir(QStringLiteral("!!Import")));
    // entryList gives bare file names, so the folder is put in front again for both source and
    // target.
    for (const QString& rep : QDir(kCorpus + QStringLiteral("/Andromeda/turn004")).entryList({QStringLiteral("*.rep")}))
      ASSERT_TRUE(QFile::copy(kCorpus + QStringLiteral("/Andromeda/turn004/") + rep, dir(QStringLiteral("!!Import/")) + rep));
    // Has to come before the ini is opened: Append creates a missing file, but not the missing
    // folder of the game.
    ASSERT_EQ(Run({QStringLiteral("import"), QStringLiteral("--create-games")}).status, 0);
    QFile ini(dir(QStringLiteral("Andromeda/Andromeda.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // This race is the receiver in the expected hits, as in "Lupus → Draco". The text is flushed
    // when ini goes out of scope, before a test body starts its first command.
    ini.write("[NOW]\r\nYouRaceNow=Draco\r\n");
  }
  Ran Run(QStringList arguments) {
    arguments << QStringLiteral("--workspace") << dir.path();
    return Zunt(arguments, runtime.path());
  }
  void Letter(const char* race, const char* text) {
    const Ran r = Run({QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("Andromeda"),
                       QString::fromLatin1(race), QStringLiteral("--text"), QString::fromUtf8(text)});
    // ASSERT leaves only this method, not the test that called it, so a caller that depends on the
    // letter checks HasFailure afterwards.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
  }
};

TEST_F(SearchVerb, PrintsAHitALineAndExitsOneForNone) {
  Letter("Lupus", "Лупус обещал МИР по Веге");
  Letter("Corvus", "лупус опять про мир, и ёлка");
  if (HasFailure()) return;
  const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  const struct {
    QStringList arguments;
    int status;
    QStringList lines;  // in any order
  } cases[] = {
      {{QStringLiteral("search"), QStringLiteral("\"мир по\"")}, 0, {QStringLiteral("Andromeda\tLupus → Draco\tписьмо\t4\t") + date + QStringLiteral("\tЛупус обещал [МИР по] Веге")}},
      {{QStringLiteral("search"), QStringLiteral("ЛУПУС")}, 0,
       {QStringLiteral("Andromeda\tLupus → Draco\tписьмо\t4\t") + date + QStringLiteral("\t[Лупус] обещал МИР по Веге"),
        QStringLiteral("Andromeda\tCorvus → Draco\tписьмо\t4\t") + date + QStringLiteral("\t[лупус] опять про мир, и ёлка")}},
      {{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("лупус")}, 0,
       {QStringLiteral("Andromeda\tLupus → Draco\tписьмо\t4\t") + date + QStringLiteral("\t[Лупус] обещал МИР по Веге"),
        QStringLiteral("Andromeda\tCorvus → Draco\tписьмо\t4\t") + date + QStringLiteral("\t[лупус] опять про мир, и ёлка")}},
      {{QStringLiteral("search"), QStringLiteral("обещал"), QStringLiteral("мир")}, 0,
       {QStringLiteral("Andromeda\tLupus → Draco\tписьмо\t4\t") + date + QStringLiteral("\tЛупус [обещал] [МИР] по Веге")}},
      {{QStringLiteral("search"), QStringLiteral("Ёлка")}, 0, {QStringLiteral("Andromeda\tCorvus → Draco\tписьмо\t4\t") + date + QStringLiteral("\tлупус опять про мир, и [ёлка]")}},
      {{QStringLiteral("search"), QStringLiteral("обещ*"), QStringLiteral("--kind"), QStringLiteral("letter")}, 0,
       {QStringLiteral("Andromeda\tLupus → Draco\tписьмо\t4\t") + date + QStringLiteral("\tЛупус [обещал] МИР по Веге")}},
      {{QStringLiteral("search"), QStringLiteral("мир"), QStringLiteral("--kind"), QStringLiteral("стена")}, 1, {}},
      {{QStringLiteral("search"), QStringLiteral("\"по мир\"")}, 1, {}},
      {{QStringLiteral("search"), QStringLiteral("Lupus OR")}, 1, {}},
      {{QStringLiteral("search"), QStringLiteral("мир"), QStringLiteral("--game"), QStringLiteral("Andromeda")}, 0, {}},
  };
  // Case is ignored in matching but kept in the output: ЛУПУС marks [Лупус] in one letter and
  // [лупус] in the other. A quoted phrase also needs its order, so "мир по" hits the Lupus letter
  // and "по мир" hits nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const Ran r = Run(c.arguments);
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    // A row with status 1 goes on to the comparison, where its empty list demands that nothing was
    // printed.
    if (c.status == 0 && c.lines.isEmpty()) continue;  // only the status asked
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts), expected = c.lines;
    // Sorting drops the order but keeps duplicates, so a hit printed twice still fails.
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);
  }
  // An unknown game shares exit 1 with a search that finds nothing; the message on standard error
  // tells them apart.
  Ran r = Run({QStringLiteral("search"), QStringLiteral("мир"), QStringLiteral("--game"), QStringLiteral("Nowhere")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Такая игра = \"Nowhere\" не найдена !\n"));
  r = Run({QStringLiteral("search"), QStringLiteral("мир"), QStringLiteral("--kind"), QStringLiteral("x")});
  EXPECT_EQ(r.status, 2);
  r = Run({QStringLiteral("search"), QStringLiteral("***")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Нечего искать: в запросе \"***\" нет ни одного слова\n"));
}

// Letters a mail filter delivers wait for the index to take them in: the
// first search does, under the workspace's lock; with the lock held by
// another copy it finds them all the same, in a copy of its own. An index
// to be filled anew is filled the same way.
TEST_F(SearchVerb, TakesInTheLettersVerbsDeliveredUnderTheLock) {
  // The store's first value of the statement, read from outside.
  const auto column = [&](const QString& sql) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
    db.setDatabaseName(dir(QStringLiteral("Zunt.db")));
    // Stays -1 when the store does not open or the statement returns no row, as with an UPDATE.
    int value = -1;
    if (db.open()) {
      // The constructor already executes the statement. The query lives only in this block, so it
      // is gone before its connection is removed.
      QSqlQuery q(sql, db);
      if (q.next()) value = q.value(0).toInt();
    }
    // The handle must let go first, since removeDatabase warns about a connection still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return value;
  };
  const auto waiting = [&] { return column(QStringLiteral("SELECT count(*) FROM search_index_pending")); };
  Letter("Lupus", "Лупус обещал МИР по Веге");
  if (HasFailure()) return;
  EXPECT_GT(waiting(), 1);  // with the games and races the import made
  Ran r = Run({QStringLiteral("search"), QStringLiteral("обещал")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.count(u'\n'), 1) << r.out.toStdString();
  EXPECT_EQ(waiting(), 0);

  Letter("Corvus", "Корвус передумал");
  QProcess holder;
  holder.start(QStringLiteral(LOCK_HOLDER), {dir(QStringLiteral("Zunt.lock"))});
  // The holder prints only once it has the lock; without this wait the search could start first
  // and take the lock itself.
  ASSERT_TRUE(holder.waitForReadyRead(30000));
  ASSERT_EQ(holder.readLine(), QByteArray("locked\n"));
  r = Run({QStringLiteral("search"), QStringLiteral("передумал")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.count(u'\n'), 1) << r.out.toStdString();
  // The count was 0 before the Corvus letter, so 1 means the search found it yet left it waiting
  // in the store.
  EXPECT_EQ(waiting(), 1);
  holder.kill();
  // kill() gives the holder no chance to unlock, so the next search must come after the process is
  // really gone.
  ASSERT_TRUE(holder.waitForFinished(30000));

  // An index to be filled anew (made by another version) is filled by the
  // search under the lock, once.
  column(QStringLiteral("UPDATE search_index_state SET filled = 0"));
  // The UPDATE gives -1 whether it worked or not, so the flag is read back.
  ASSERT_EQ(column(QStringLiteral("SELECT filled FROM search_index_state")), 0);
  r = Run({QStringLiteral("search"), QStringLiteral("передумал")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.count(u'\n'), 1) << r.out.toStdString();
  EXPECT_EQ(column(QStringLiteral("SELECT filled FROM search_index_state")), 1);
  EXPECT_EQ(waiting(), 0);
}

// Read beside the window, which writes the letters it is handed.
TEST_F(SearchVerb, SearchesBesideARunningWindow) {
  QProcess window;
  // The window is up before the letter is sent, so delivery and both searches happen beside it.
  ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path()));
  Letter("Lupus", "Лупус обещал МИР по Веге");
  Ran r = Run({QStringLiteral("search"), QStringLiteral("обещал")});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.count(u'\n'), 1) << r.out.toStdString();
  r = Run({QStringLiteral("search"), QStringLiteral("передумал")});
  EXPECT_EQ(r.status, 1);
  window.terminate();
  ASSERT_TRUE(window.waitForFinished(30000));
  EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace zunt
