// The verb table's parser: which row a verb's words find, their arguments
// and flags, and the wrong commands it refuses.
#include <gtest/gtest.h>

#include <QSet>

#include "shell/verb_help.h"
#include "shell/verb_table.h"

namespace zunt {
namespace {

QStringList Words(const char* text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }

// The message of the WrongCommand that reading throws; "taken" when none.
template <class Read>
QString Refusal(Read read) {
  try {
    read();
  } catch (const WrongCommand& wrong) {
    return wrong.message;
  }
  return QStringLiteral("taken");
}

TEST(VerbTable, WordsFindTheirRowArgumentsAndFlags) {
  struct Case {
    const char* words;
    const char* row;
    QStringList arguments;
    QList<std::pair<QString, QString>> flags;
  } cases[] = {
      {"identify a.rep --skip-bulletins b.rep", "identify", {"a.rep", "b.rep"}, {{"--skip-bulletins", ""}}},
      {"header --skip-bulletins a.rep", "header", {"a.rep"}, {{"--skip-bulletins", ""}}},
      {"players a.rep --skip-bulletins", "players", {"a.rep"}, {{"--skip-bulletins", ""}}},
      {"order new G R 7 --query", "order new", {"G", "R", "7"}, {{"--query", ""}}},
      {"order list G R", "order list", {"G", "R"}, {}},
      {"order list G R 7", "order list", {"G", "R", "7"}, {}},
      {"export letters G", "export letters", {"G"}, {}},
      // A value is the next word whatever it looks like, or follows "=".
      {"letter incoming G R --text --x", "letter incoming", {"G", "R"}, {{"--text", "--x"}}},
      {"wall incoming --text=hi G R", "wall incoming", {"G", "R"}, {{"--text", "hi"}}},
      // After "--" a word with hyphens is an argument.
      {"remind add 01.01.2099 10:00 -- --now", "remind add", {"01.01.2099", "10:00", "--now"}, {}},
      {"remind add 01.01.2099 10:00 a b c", "remind add", {"01.01.2099", "10:00", "a", "b", "c"}, {}},
      // A single hyphen is no flag: "-" may name a file.
      {"header -", "header", {"-"}, {}},
      {"import --skip --overwrite --skip", "import", {}, {{"--skip", ""}, {"--overwrite", ""}, {"--skip", ""}}},
      {"import --maildir M --create-games", "import", {}, {{"--maildir", "M"}, {"--create-games", ""}}},
      {"import a.eml --overwrite b.mbox", "import", {"a.eml", "b.mbox"}, {{"--overwrite", ""}}},
      // A value of two words takes the next two.
      {"receive --letter G R --create-games", "receive", {}, {{"--letter", "G\nR"}, {"--create-games", ""}}},
      {"receive --message QUJD", "receive", {}, {{"--message", "QUJD"}}},
  };
  for (const Case& c : cases) {
    const QStringList words = Words(c.words);
    const VerbCall call = ParseVerb(words[0], words.mid(1));
    EXPECT_EQ(call.row->Words(), QString::fromUtf8(c.row)) << c.words;
    EXPECT_EQ(call.arguments, c.arguments) << c.words;
    EXPECT_EQ(call.flags, c.flags) << c.words;
  }
}

TEST(VerbTable, TheLastOfTwoOpposedFlagsCounts) {
  struct Case {
    const char* words;
    const char* last;
  } cases[] = {{"import", ""}, {"import --overwrite", "--overwrite"}, {"import --overwrite --skip", "--skip"},
               {"import --skip --create-games --overwrite", "--overwrite"}};
  for (const Case& c : cases) {
    const QStringList words = Words(c.words);
    const VerbCall call = ParseVerb(words[0], words.mid(1));
    EXPECT_EQ(call.LastOf({QStringLiteral("--overwrite"), QStringLiteral("--skip")}), QString::fromUtf8(c.last))
        << c.words;
  }
}

TEST(VerbTable, WrongWordsAreRefusedWithTheirMessage) {
  struct Case {
    const char* words;
    const char* message;
  } cases[] = {
      {"fly", ""},
      {"order", ""},
      {"letter fly G R", "Неизвестная команда : letter fly"},
      {"identify", ""},
      {"header a.rep b.rep", "Лишний аргумент : b.rep"},
      {"players --overwrite a.rep", "Неизвестный параметр : --overwrite"},
      {"identify --skip-bulletins=1 a.rep", "Неизвестный параметр : --skip-bulletins=1"},
      {"import --fast", "Неизвестный параметр : --fast"},
      {"turns extra", "Лишний аргумент : extra"},
      {"order new G R", ""},
      {"order list G R 7 8", "Лишний аргумент : 8"},
      {"letter new G R --text x", "Неизвестный параметр : --text"},
      {"letter incoming G R --text", "После --text нужен ТЕКСТ"},
      {"turns --query", "Неизвестный параметр : --query"},
      {"remind add 01.01.2099 10:00", ""},
      {"receive --letter G", "После --letter нужен ИГРА РАСА"},
      {"receive --letter=G R", "Неизвестный параметр : --letter=G"},
      {"receive extra", "Лишний аргумент : extra"},
      {"import --maildir", "После --maildir нужен КАТАЛОГ"},
  };
  for (const Case& c : cases) {
    const QStringList words = Words(c.words);
    EXPECT_EQ(Refusal([&] { ParseVerb(words[0], words.mid(1)); }), QString::fromUtf8(c.message)) << c.words;
  }
}

TEST(VerbTable, TurnNumbersAreWholeAndNotNegative) {
  EXPECT_EQ(TurnArgument(QStringLiteral("0")), 0);
  EXPECT_EQ(TurnArgument(QStringLiteral("12")), 12);
  for (const char* word : {"-1", "seven", "", "1.5"})
    EXPECT_EQ(Refusal([&] { TurnArgument(QString::fromLatin1(word)); }),
              QStringLiteral("Неверный номер хода : ") + QString::fromLatin1(word));
}

// Only the verbs that write nothing run without the workspace lock beside a
// running window; every other one is locked or handed over.
TEST(VerbTable, OnlyTheListingVerbsRead) {
  QStringList reading, all;
  for (const VerbRow& row : VerbTable()) {
    if (!row.Writes()) reading << row.Words();
    all << row.Words();
  }
  // A backup reads the store beside a window; a restore writes only into a
  // folder that is no workspace yet: neither takes the lock.
  EXPECT_EQ(reading, (QStringList{"identify", "header", "players", "stats", "order list", "turns", "remind list",
                                  "search", "backup", "restore"}));
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << "a verb twice";
  for (const VerbRow& row : VerbTable()) {
    EXPECT_FALSE(row.description.isEmpty()) << row.Words().toStdString();
    // A verb that reads standard input takes its text by --text when handed over.
    if (row.readsInput) {
      EXPECT_TRUE(row.Writes() && ParseVerb(row.name, {row.sub, kTextFlag, "t", "G", "R"}).Has(kTextFlag));
    }
    // One that reads a message takes it by --message.
    if (row.readsMessage) EXPECT_TRUE(row.Writes() && ParseVerb(row.name, {kMessageFlag, "QQ=="}).Has(kMessageFlag));
  }
}

// The flag a window is handed a message by is read but not offered.
TEST(VerbTable, TheHandOverFlagIsReadButNotOffered) {
  EXPECT_EQ(ParseVerb(QStringLiteral("receive"), {kMessageFlag, QStringLiteral("QQ==")}).Value(kMessageFlag),
            QStringLiteral("QQ=="));
  EXPECT_FALSE(UsageText().contains(kMessageFlag));
  EXPECT_FALSE(ManPageVerbs().contains(QStringLiteral("\\-\\-message")));
  EXPECT_TRUE(ManPageVerbs().contains(QStringLiteral("\\-\\-create\\-games")));
}

}  // namespace
}  // namespace zunt
