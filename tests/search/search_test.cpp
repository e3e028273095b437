// The search over a session's records: every kind found, letter case and
// "ё" folded, phrases and prefixes, the index in step with edits, deletions
// and a command undone, rebuilt when missing, and the jump there and back.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>

#include "app/errors.h"
#include "app/text_files.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/message_commands.h"
#include "commands/correspondence/treaty_commands.h"
#include "commands/search/search_commands.h"
#include "commands/search/search_jump.h"
#include "commands/session/refresh.h"
#include "database/search_index.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

using namespace fields;
using K = SearchKind;

class SearchTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("G"));
    T().games.SetValue(kNumTurn, 12);
    T().games.SetLines(kInfo, {QStringLiteral("Галактика Андромеда")});
    T().games.SetLines(kLetter, {QStringLiteral("Приветствие игры")});
    T().games.Post();
    for (const char* race : {"Vega", "Lyra", "Orion"}) AddRace(QString::fromLatin1(race));
    S().yourRace = QStringLiteral("Vega");
    RefreshRace(S());
    SelectRace(QStringLiteral("Lyra"));
    ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("Лупус обещал МИР по Веге")); }));
    ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("второе письмо")); }));
    ASSERT_TRUE(Run([&] {
      RecordIncomingMessageFor(S(), Channel::Wall, QStringLiteral("G"), QStringLiteral("Orion"),
                               QStringLiteral("Стенка про ёлку"));
    }));
    ASSERT_TRUE(Run([&] {
      RecordIncomingMessageFor(S(), Channel::Team, QStringLiteral("G"), QStringLiteral("nick"),
                               QStringLiteral("Команда собирается"));
    }));
    ASSERT_TRUE(Run([&] { NewTreatyFor(S(), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("20")); }));
    T().treaties.SetValue(kPrim, QStringLiteral("перемирие"));
    T().treaties.Post();
    SelectRace(QStringLiteral("Orion"));
    T().races.SetLines(kInfo, {QStringLiteral("Орион любит астероиды")});
    T().races.SetLines(kLetter, {QStringLiteral("Приветствие расы")});
    T().races.Post();
    const QString notes = ws.GameFolder(QStringLiteral("G")) + QStringLiteral("!ANY/");
    QDir().mkpath(notes);
    WriteTextLines(notes + QStringLiteral("plan.txt"), {QStringLiteral("План захвата Веги")});
    WriteTextLines(ws.ProgramSubFolder(QStringLiteral("!ANY")) + QStringLiteral("общие.txt"),
                   {QStringLiteral("Общая заметка")});
    ClearShown();
  }
  bool Run(const std::function<void()>& body) { return RunCommand(S(), body); }
  QList<SearchHit> Hits(const QString& query, const SearchFilter& filter = {}) {
    std::optional<SearchResult> result;
    EXPECT_TRUE(Run([&] { result = Search(S(), query, filter); })) << dialogs.shown.join(u'\n').toStdString();
    if (result) EXPECT_EQ(result->found, result->hits.size());
    return result ? result->hits : QList<SearchHit>{};
  }
  QList<K> Kinds(const QString& query, const SearchFilter& filter = {}) {
    QList<K> kinds;
    for (const SearchHit& h : Hits(query, filter)) kinds << h.kind;
    std::sort(kinds.begin(), kinds.end());
    return kinds;
  }
};

TEST_F(SearchTest, FindsEveryKindWhateverTheCaseAndTheYo) {
  const struct {
    const char* query;
    QList<K> kinds;
  } cases[] = {
      {"лупус", {K::Letter}},
      {"ЛУПУС", {K::Letter}},
      {"мир", {K::Letter}},
      {"\"мир по\"", {K::Letter}},
      {"\"по мир\"", {}},
      {"Луп*", {K::Letter}},
      {"луп", {}},
      {"ёлку", {K::Wall}},
      {"елку", {K::Wall}},
      {"ЁЛКУ", {K::Wall}},
      {"собирается", {K::Team}},
      {"перемирие", {K::Treaty}},
      {"астероиды", {K::RaceInfo}},
      {"андромеда", {K::GameInfo}},
      {"приветствие", {K::GameTemplate, K::RaceTemplate}},
      {"захвата", {K::Notes}},
      {"заметка", {K::Notes}},
      {"plan", {K::Notes}},
      {"Лупус OR астероиды", {}},
      {"лупус мир", {K::Letter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(Kinds(QString::fromUtf8(c.query)), c.kinds);
  }
  // What a hit says of its record.
  const QList<SearchHit> hits = Hits(QStringLiteral("мир"));
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0].game, QStringLiteral("G"));
  EXPECT_EQ(hits[0].races, QStringLiteral("Lyra → Vega"));
  EXPECT_EQ(hits[0].turn, 12);
  EXPECT_EQ(hits[0].date, QDate(2002, 4, 6));
  EXPECT_EQ(BracketedSnippet(hits[0].snippet), QStringLiteral("Лупус обещал [МИР] по Веге"));
  // The index holds "е" for "ё"; the snippet shows the record's own letters.
  for (const char* query : {"елку", "ЁЛКУ"}) {
    const QList<SearchHit> wall = Hits(QString::fromUtf8(query));
    ASSERT_EQ(wall.size(), 1);
    EXPECT_EQ(BracketedSnippet(wall[0].snippet), QStringLiteral("Стенка про [ёлку]"));
  }
  EXPECT_TRUE(dialogs.Said().isEmpty()) << dialogs.Said().join(u'\n').toStdString();
}

TEST_F(SearchTest, FiltersByGameKindAndDate) {
  SearchFilter wall;
  wall.kinds = {K::Wall};
  EXPECT_EQ(Kinds(QStringLiteral("ёлку"), wall), QList<K>{K::Wall});
  SearchFilter letters;
  letters.kinds = {K::Letter};
  EXPECT_EQ(Kinds(QStringLiteral("ёлку"), letters), QList<K>{});
  SearchFilter other;
  other.game = QStringLiteral("Other");
  EXPECT_EQ(Kinds(QStringLiteral("лупус"), other), QList<K>{});
  SearchFilter game;
  game.game = QStringLiteral("G");
  EXPECT_EQ(Kinds(QStringLiteral("лупус"), game), QList<K>{K::Letter});
  SearchFilter later;
  later.from = QDate(2002, 4, 7);
  EXPECT_EQ(Kinds(QStringLiteral("лупус"), later), QList<K>{});
  SearchFilter day;
  day.from = day.to = QDate(2002, 4, 6);
  EXPECT_EQ(Kinds(QStringLiteral("лупус"), day), QList<K>{K::Letter});
  EXPECT_EQ(SearchKindsNamed(QStringLiteral("WALL")), QList<K>{K::Wall});
  EXPECT_EQ(SearchKindsNamed(QStringLiteral("шаблон")), (QList<K>{K::GameTemplate, K::RaceTemplate}));
  EXPECT_FALSE(SearchKindsNamed(QStringLiteral("стенка")));
}

// The kind and the game narrow the search in the index; the words are
// sought in the texts alone, and a game is its exact name, not the words
// of it.
TEST_F(SearchTest, NarrowsByKindAndGameInTheIndexYetMatchesTextsAndExactNames) {
  for (const char* name : {"Lupus-1", "Lupus_1"}) {
    const QString game = QString::fromLatin1(name);
    NewGameNamed(game);
    AddRace(QStringLiteral("Vega"));
    AddRace(QStringLiteral("Lyra"));
    S().yourRace = QStringLiteral("Vega");
    std::optional<int> number;
    ASSERT_TRUE(Run([&] {
      number = RecordIncomingLetterFor(S(), game, QStringLiteral("Lyra"), QStringLiteral("письмо из ") + game);
    })) << dialogs.shown.join(u'\n').toStdString();
    ASSERT_TRUE(number) << dialogs.shown.join(u'\n').toStdString();
  }
  SearchFilter dash;
  dash.game = QStringLiteral("Lupus-1");
  dash.kinds = {K::Letter};
  const QList<SearchHit> hits = Hits(QStringLiteral("письмо"), dash);
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0].game, QStringLiteral("Lupus-1"));
  // Neither a game's name nor a kind's number is a word of any text.
  EXPECT_EQ(Kinds(QStringLiteral("G")), QList<K>{});
  EXPECT_EQ(Kinds(QString::number(int(K::RaceTemplate))), QList<K>{});
  // Two kinds at once (the templates of games and of races).
  SearchFilter templates;
  templates.kinds = *SearchKindsNamed(QStringLiteral("шаблон"));
  EXPECT_EQ(Kinds(QStringLiteral("приветствие"), templates), (QList<K>{K::GameTemplate, K::RaceTemplate}));
  templates.game = QStringLiteral("G");
  EXPECT_EQ(Kinds(QStringLiteral("приветствие"), templates), (QList<K>{K::GameTemplate, K::RaceTemplate}));
}

// The best hits alone, and how many there were.
TEST_F(SearchTest, AtMostTheBestAreListedWithTheCountOfAll) {
  SelectRace(QStringLiteral("Lyra"));
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("Приветствие, приветствие и еще раз приветствие")); }));
  for (const int most : {1, 2, 3, -1}) {
    SCOPED_TRACE(most);
    std::optional<SearchResult> result;
    ASSERT_TRUE(Run([&] { result = Search(S(), QStringLiteral("приветствие"), {}, most); }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->found, 3);
    EXPECT_EQ(result->hits.size(), most < 0 ? 3 : most);
    // The letter that says it three times ranks first.
    EXPECT_EQ(result->hits.first().kind, K::Letter);
  }
  std::optional<SearchResult> result;
  ASSERT_TRUE(Run([&] { result = Search(S(), QStringLiteral("приветствие"), {}, 2); }));
  EXPECT_EQ(MoreFoundText(*result), QStringLiteral("Показаны 2 лучших из 3 найденных"));
}

// A word in more records than are ranked: the records stored last come
// first, and the count says they are not the best.
TEST_F(SearchTest, BeyondTheRankedMostTheLatestStoredComeFirst) {
  const int letters = kSearchRankedAtMost + 1;
  {
    // Written straight into the store: the index's triggers take them in
    // as they take the commands' writes.
    Transaction tx(*S().store);
    for (int i = 1; i <= letters; ++i)
      S().store->Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, MAIL) VALUES (?, ?, ?)"),
                     {QStringLiteral("G"), 100 + i, QStringLiteral("частое слово %1").arg(i)});
    tx.Commit();
  }
  std::optional<SearchResult> result;
  ASSERT_TRUE(Run([&] { result = Search(S(), QStringLiteral("частое"), {}, 3); }));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ranked);
  EXPECT_EQ(result->found, letters);
  QStringList snippets;
  for (const SearchHit& h : result->hits) snippets << BracketedSnippet(h.snippet);
  EXPECT_EQ(snippets, (QStringList{QStringLiteral("[частое] слово %1").arg(letters),
                                   QStringLiteral("[частое] слово %1").arg(letters - 1),
                                   QStringLiteral("[частое] слово %1").arg(letters - 2)}));
  EXPECT_EQ(MoreFoundText(*result), QStringLiteral("Показаны 3 последних записанных из %1 найденных").arg(letters));
  // Fewer matches are ranked as before.
  ASSERT_TRUE(Run([&] { result = Search(S(), QStringLiteral("\"частое слово 7\""), {}, 3); }));
  EXPECT_TRUE(result->ranked);
}

TEST_F(SearchTest, AQueryWithoutAWordSaysSo) {
  std::optional<SearchResult> result;
  ASSERT_TRUE(Run([&] { result = Search(S(), QStringLiteral("*** \"\""), {}); }));
  EXPECT_FALSE(result);
  EXPECT_EQ(dialogs.Said(), QStringList{QStringLiteral("Message: ") + EmptyQueryText(QStringLiteral("*** \"\""))});
}

TEST_F(SearchTest, TheIndexFollowsEditsDeletionsAndUndoneCommands) {
  SelectRace(QStringLiteral("Lyra"));
  Table& mails = T().mails;
  mails.First();
  ASSERT_EQ(mails.Lines(kMail), QStringList{QStringLiteral("Лупус обещал МИР по Веге")});
  mails.SetLines(kMail, {QStringLiteral("Лупус передумал")});
  mails.Post();
  EXPECT_EQ(Kinds(QStringLiteral("обещал")), QList<K>{});
  EXPECT_EQ(Kinds(QStringLiteral("передумал")), QList<K>{K::Letter});
  mails.Delete();
  EXPECT_EQ(Kinds(QStringLiteral("лупус")), QList<K>{});
  EXPECT_EQ(Kinds(QStringLiteral("второе")), QList<K>{K::Letter});
  // An unanswered-letter mark changes no text: the race's documents stay.
  T().races.SetValue(kYesLetter, 1);
  T().races.Post();
  SelectRace(QStringLiteral("Orion"));
  EXPECT_EQ(Kinds(QStringLiteral("астероиды")), QList<K>{K::RaceInfo});
  // A command that fails leaves nothing of its letter in the index.
  SelectRace(QStringLiteral("Lyra"));
  EXPECT_FALSE(Run([&] {
    RecordIncomingLetter(S(), QStringLiteral("откат"));
    throw MyInvalid(QStringLiteral("нет"));
  }));
  EXPECT_EQ(Kinds(QStringLiteral("откат")), QList<K>{});
  // One that ends well has its texts taken in by its own commit: a
  // connection that only reads needs no copy of its own for them.
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("принято")); }));
  EXPECT_FALSE(search_index::HasPending(*S().store));
  EXPECT_EQ(Kinds(QStringLiteral("принято")), QList<K>{K::Letter});
  // A notes file changed or gone outside the program.
  const QString plan = ws.GameFolder(QStringLiteral("G")) + QStringLiteral("!ANY/plan.txt");
  WriteTextLines(plan, {QStringLiteral("План обороны, дополненный")});
  EXPECT_EQ(Kinds(QStringLiteral("захвата")), QList<K>{});
  EXPECT_EQ(Kinds(QStringLiteral("обороны")), QList<K>{K::Notes});
  ASSERT_TRUE(QFile::remove(plan));
  EXPECT_EQ(Kinds(QStringLiteral("обороны")), QList<K>{});
}

TEST_F(SearchTest, AnIndexMissingOrMarkedIsFilledWithAProgressBar) {
  EXPECT_EQ(Kinds(QStringLiteral("лупус")), QList<K>{K::Letter});
  EXPECT_TRUE(dialogs.shown.filter(QStringLiteral("Progress")).isEmpty());
  search_index::MarkForRebuild(*S().store);
  EXPECT_EQ(Kinds(QStringLiteral("лупус")), QList<K>{K::Letter});
  const int records = search_index::CountRecords(*S().store);
  EXPECT_EQ(dialogs.shown.filter(QStringLiteral("Progress")),
            (QStringList{QStringLiteral("Progress: Построение указателя для поиска ... (%1)").arg(records),
                         QStringLiteral("Progress done: %1").arg(records)}));
  EXPECT_TRUE(search_index::IsFilled(*S().store));
  // Lost from the file: opening it makes it again, to be filled.
  const QString path = S().store->Path();
  S().store->Run(QStringLiteral("DROP TABLE search_index"));
  S().store.reset();
  S().store = Store::Open(path);
  EXPECT_FALSE(search_index::IsFilled(*S().store));
  EXPECT_EQ(Kinds(QStringLiteral("ёлку")), QList<K>{K::Wall});
  EXPECT_TRUE(search_index::IsFilled(*S().store));
  // Made by another version: an index of other columns, a trigger that
  // writes something else. Read beside it, a copy of its own; opened to
  // write, made anew.
  S().store->Run(QStringLiteral("DROP TABLE search_index"));
  S().store->Run(QStringLiteral("CREATE VIRTUAL TABLE search_index USING fts5(body)"));
  S().store->Run(QStringLiteral("DROP TRIGGER search_index_Wall_insert"));
  S().store->Run(QStringLiteral("CREATE TRIGGER search_index_Wall_insert AFTER INSERT ON Wall BEGIN SELECT 1; END"));
  S().store.reset();
  S().store = Store::OpenForReading(path);
  EXPECT_FALSE(search_index::IsFilled(*S().store));
  EXPECT_EQ(Kinds(QStringLiteral("ёлку")), QList<K>{K::Wall});
  S().store.reset();
  S().store = Store::Open(path);
  EXPECT_FALSE(search_index::IsFilled(*S().store));
  EXPECT_EQ(Kinds(QStringLiteral("ёлку")), QList<K>{K::Wall});
  // The trigger made anew indexes what is written now (the session's
  // tables still hold the store closed above: written to directly).
  S().store->Run(QStringLiteral("INSERT INTO Wall (GAME, NUM, WALL) VALUES (?, ?, ?)"),
                 {QStringLiteral("G"), 99, QStringLiteral("Новая стенка")});
  EXPECT_EQ(Kinds(QStringLiteral("новая")), QList<K>{K::Wall});
  // More rows written outside commands than a search takes in on the way
  // (tables taken over from the old program): the index is filled anew,
  // with the progress bar.
  dialogs.shown.clear();
  {
    Transaction tx(*S().store);
    for (int n = 0; n <= search_index::kCatchUpAtMost; ++n)
      S().store->Run(QStringLiteral("INSERT INTO Wall (GAME, NUM, WALL) VALUES (?, ?, ?)"),
                     {QStringLiteral("G"), 100 + n, QStringLiteral("Пачка %1").arg(n)});
    tx.Commit();
  }
  std::optional<SearchResult> all;
  ASSERT_TRUE(Run([&] { all = Search(S(), QStringLiteral("пачка"), {}, -1); }));
  EXPECT_EQ(all->found, search_index::kCatchUpAtMost + 1);
  EXPECT_EQ(dialogs.shown.filter(QStringLiteral("Progress done")).size(), 1);
  EXPECT_FALSE(search_index::HasPending(*S().store));
}

TEST_F(SearchTest, AStoreOpenedForReadingSearchesACopyOfItsOwn) {
  search_index::MarkForRebuild(*S().store);
  const QString path = S().store->Path();
  S().store.reset();
  S().store = Store::OpenForReading(path);
  EXPECT_EQ(Kinds(QStringLiteral("лупус")), QList<K>{K::Letter});
  EXPECT_EQ(Kinds(QStringLiteral("захвата")), QList<K>{K::Notes});
  EXPECT_FALSE(search_index::IsFilled(*S().store));
}

// Rows written since the store's index last took them in are found by a
// connection that only reads, which cannot bring that index up to date.
TEST_F(SearchTest, AStoreOpenedForReadingFindsRowsTheIndexHasNotTakenIn) {
  EXPECT_EQ(Kinds(QStringLiteral("лупус")), QList<K>{K::Letter});
  const QString path = S().store->Path();
  S().store->Run(QStringLiteral("INSERT INTO Wall (GAME, NUM, WALL) VALUES (?, ?, ?)"),
                 {QStringLiteral("G"), 99, QStringLiteral("Свежая стенка")});
  S().store->Run(QStringLiteral("UPDATE Mails SET MAIL = 'Лупус передумал' WHERE MAIL LIKE 'Лупус%'"));
  ASSERT_TRUE(search_index::HasPending(*S().store));
  S().store.reset();
  S().store = Store::OpenForReading(path);
  ASSERT_TRUE(search_index::IsFilled(*S().store));
  EXPECT_EQ(Kinds(QStringLiteral("свежая")), QList<K>{K::Wall});
  EXPECT_EQ(Kinds(QStringLiteral("обещал")), QList<K>{});
  EXPECT_EQ(Kinds(QStringLiteral("передумал")), QList<K>{K::Letter});
  EXPECT_TRUE(search_index::HasPending(*S().store));
  S().store.reset();
  S().store = Store::Open(path);
  EXPECT_EQ(Kinds(QStringLiteral("свежая")), QList<K>{K::Wall});
  EXPECT_FALSE(search_index::HasPending(*S().store));
}

TEST_F(SearchTest, AJumpSelectsTheRecordAndGoingBackThePlaceBefore) {
  SelectRace(QStringLiteral("Orion"));
  const SearchPlace before = PlaceNow(S());
  const struct {
    const char* query;
    SearchPage page;
    const char* race;  // selected after the jump; nullptr: any
  } cases[] = {
      {"лупус", SearchPage::RaceMail, "Lyra"},  {"ёлку", SearchPage::Wall, nullptr},
      {"собирается", SearchPage::Team, nullptr}, {"перемирие", SearchPage::Treaties, "Vega"},
      {"астероиды", SearchPage::RaceInfo, "Orion"}, {"андромеда", SearchPage::GameInfo, nullptr},
      {"захвата", SearchPage::Notes, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const QList<SearchHit> hits = Hits(QString::fromUtf8(c.query));
    ASSERT_EQ(hits.size(), 1);
    std::optional<SearchJump> jump;
    ASSERT_TRUE(Run([&] { jump = JumpToHit(S(), hits[0]); }));
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->page, c.page);
    EXPECT_EQ(S().Game(), QStringLiteral("G"));
    if (c.race) EXPECT_EQ(S().Race(), QString::fromUtf8(c.race));
    switch (c.page) {
      case SearchPage::RaceMail: EXPECT_EQ(T().mails.Lines(kMail).join(u' '), QStringLiteral("Лупус обещал МИР по Веге")); break;
      case SearchPage::Wall: EXPECT_EQ(T().wall.Lines(kWall), QStringList{QStringLiteral("Стенка про ёлку")}); break;
      case SearchPage::Team: EXPECT_EQ(T().team.Lines(kMail), QStringList{QStringLiteral("Команда собирается")}); break;
      case SearchPage::Treaties: EXPECT_EQ(T().treaties.Text(kPrim), QStringLiteral("перемирие")); break;
      case SearchPage::Notes:
        EXPECT_EQ(jump->notesFile, QStringLiteral("plan.txt"));
        EXPECT_TRUE(S().views.notes.files.contains(QStringLiteral("plan.txt")));
        break;
      default: break;
    }
    ASSERT_TRUE(Run([&] { ReturnToPlace(S(), before); }));
    EXPECT_EQ(S().Race(), QStringLiteral("Orion"));
    EXPECT_EQ(PlaceNow(S()).letter, before.letter);
    EXPECT_EQ(PlaceNow(S()).mailRaceFilter, before.mailRaceFilter);
  }
  // A record gone since the search is said so.
  const QList<SearchHit> hits = Hits(QStringLiteral("ёлку"));
  ASSERT_EQ(hits.size(), 1);
  T().wall.Delete();
  ClearShown();
  std::optional<SearchJump> jump;
  ASSERT_TRUE(Run([&] { jump = JumpToHit(S(), hits[0]); }));
  EXPECT_FALSE(jump);
  EXPECT_EQ(dialogs.Said(), QStringList{QStringLiteral("Message: ") + HitGoneText(hits[0])});
}

}  // namespace
}  // namespace zunt
