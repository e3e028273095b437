/*
 * Checks the reader of dBASE tables and their memo files against stored fixtures and against files
 * built byte by byte in memory. The fixtures cover field layouts, deleted records, Cyrillic text
 * and empty values; the built files add dBASE IV memos, odd field values and damage. Every table
 * goes through ReadDbfTable, which returns the fields and records or throws a FileError naming the
 * file concerned. Tests with built files write the table and its memo file side by side in a
 * temporary folder, because the reader looks for the memo file beside the table.
 */
#include "database/dbase_reader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "app/errors.h"
#include "support/printers.h"
#include "support/temp_folder.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

using test::TempFolder;

// The tables under fixtures/ were written by python3-dbf
// (make_dbf_fixtures.py beside them), not by this program.
QString Fixture(const QString& name) { return QStringLiteral(ZUNT_TEST_DATA "/fixtures/") + name; }

// A failed open is only recorded, because the ASSERT macros cannot be used in a function that
// returns a value. The caller then goes on with whatever could be read.
QByteArray FixtureBytes(const QString& name) {
  QFile f(Fixture(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// Names are compared exactly, letter case included. An unknown name fails the test but returns 0,
// so the caller still gets a usable index as long as the table has a field.
int FieldIndex(const DbfTable& table, const QString& name) {
  for (qsizetype i = 0; i < table.fields.size(); ++i)
    if (table.fields[i].name == name) return int(i);
  ADD_FAILURE() << "no field " << name.toStdString();
  return 0;
}

// Both indexes must exist, so callers assert the record count first.
QVariant Value(const DbfTable& table, int record, const char* field) {
  return table.records.at(record).at(FieldIndex(table, QString::fromLatin1(field)));
}

// Puts CR LF between the lines and none after the last, as the memo texts are expected to come
// back.
QString Crlf(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromUtf8(line);
  return list.join(QStringLiteral("\r\n"));
}

// Reads a table and returns the text of the FileError it must throw.
QString FailureText(const QString& path) {
  try {
    // The result is dropped, as only the exception matters. An exception of another type is not
    // caught here and fails the test by itself.
    ReadDbfTable(path);
  } catch (const FileError& e) {
    return e.text();
  }
  // Reached only when the table was read without an error. The empty text returned then also fails
  // the callers' checks for a path.
  ADD_FAILURE() << "no FileError for " << path.toStdString();
  return {};
}

// --- The field layouts, as the writer stored them -------------------------

struct LayoutCase {
  const char* file;
  QList<DbfField> fields;
};

// These helpers give the expected name, type, width and decimals of a field. Dates are 8 wide for
// YYYYMMDD, flags take one character, and a memo field holds only a block number, written here as
// ten characters of text.
DbfField Text(const char* name, int width) { return {QString::fromLatin1(name), 'C', width, 0}; }
DbfField Number(const char* name) { return {QString::fromLatin1(name), 'N', 10, 0}; }
DbfField Small(const char* name) { return {QString::fromLatin1(name), 'N', 6, 0}; }
DbfField Date(const char* name) { return {QString::fromLatin1(name), 'D', 8, 0}; }
DbfField Flag(const char* name) { return {QString::fromLatin1(name), 'L', 1, 0}; }
DbfField Memo(const char* name) { return {QString::fromLatin1(name), 'M', 10, 0}; }

// Short names in test listings instead of the bytes of the case.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.file; }

class FieldLayout : public testing::TestWithParam<LayoutCase> {};

// Compares each field with the expected list in order, so a swapped pair fails even if all names
// are present.
TEST_P(FieldLayout, NamesTypesAndSizes) {
  const LayoutCase& c = GetParam();
  const DbfTable table = ReadDbfTable(Fixture(QString::fromLatin1(c.file)));
  // Must stop the test on a difference, since the loop below uses the expected count to index the
  // fields that were read.
  ASSERT_EQ(table.fields.size(), c.fields.size());
  for (qsizetype i = 0; i < c.fields.size(); ++i) {
    SCOPED_TRACE(c.fields[i].name.toStdString());
    EXPECT_EQ(table.fields[i].name, c.fields[i].name);
    EXPECT_EQ(table.fields[i].type, c.fields[i].type);
    EXPECT_EQ(table.fields[i].length, c.fields[i].length);
    EXPECT_EQ(table.fields[i].decimals, c.fields[i].decimals);
  }
  // Each record holds one value for every field, null ones included, so a field's index is valid
  // in all records.
  for (const QVariantList& record : table.records) EXPECT_EQ(record.size(), c.fields.size());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FieldLayout,
    testing::Values(
        LayoutCase{"games.DBF",
                   {Number("CODE"), Text("GAME", 32), Number("NUMTURN"), Date("DATETURN"), Text("PRIM", 96),
                    Date("DATESTART"), Date("DATEEND"), Text("TURNS", 20), Text("TIMETURN", 5),
                    Text("EMAILORD", 64), Text("TOPICORD", 64), Text("EMAILMAIL", 64), Text("TOPICMAIL", 64),
                    Small("CHARINTO"), Memo("INFOGM"), Memo("INFO"), Memo("LETTER"), Text("GAMEINDEX", 32),
                    Memo("JOINRACES")}},
        LayoutCase{"OptGame.DBF",
                   {Text("GAME", 32), Flag("YES"), Small("CODEOPTION"), Text("NAMEOPTION", 64)}},
        LayoutCase{"LOpt.DBF", {Small("CODEOPTION"), Text("NAMEOPTION", 32)}},
        LayoutCase{"Races.dbf",
                   {Text("GAME", 32), Text("RACE", 32), Text("RACE_RIP", 40), Text("RACEINDEX", 32),
                    Small("YESLETTER"), Small("ITSYOU"), Text("PSW", 64), Memo("INFO"), Memo("LETTER")}}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
      // "games.DBF" becomes "games": the part before the dot. GoogleTest takes only letters,
      // digits and underscores in these names and needs them to be different.
      return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
    });

// --- What the writer produced ----------------------------------------------

TEST(DbaseFixtures, AreDbase3Tables) {
  // Version byte 0x83: dBASE III with a memo file; 0x03: without one.
  EXPECT_EQ(uchar(FixtureBytes(QStringLiteral("games.DBF")).at(0)), 0x83);
  // Races has memo fields and so carries the memo version; the two option tables have none.
  EXPECT_EQ(uchar(FixtureBytes(QStringLiteral("Races.dbf")).at(0)), 0x83);
  EXPECT_EQ(uchar(FixtureBytes(QStringLiteral("LOpt.DBF")).at(0)), 0x03);
  EXPECT_EQ(uchar(FixtureBytes(QStringLiteral("OptGame.DBF")).at(0)), 0x03);
  // Windows-1251 code page mark.
  EXPECT_EQ(uchar(FixtureBytes(QStringLiteral("games.DBF")).at(29)), 0xC9);
}

// --- Values ------------------------------------------------------------------

TEST(DbaseGames, SkipsTheDeletedRecord) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("games.DBF")));
  // Three records remain, with codes 1, 2 and 4. The deleted one is left out without a gap, so
  // record 2 here is the game with code 4.
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "CODE"), QVariant(1.0));
  EXPECT_EQ(Value(table, 1, "CODE"), QVariant(2.0));
  EXPECT_EQ(Value(table, 2, "CODE"), QVariant(4.0));
  for (const QVariantList& record : table.records)
    EXPECT_NE(record.at(FieldIndex(table, QStringLiteral("GAME"))).toString(), QStringLiteral("Старая игра"));
}

TEST(DbaseGames, DecodesCyrillicText) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("games.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  // Text comes back as a decoded QString rather than raw bytes, and the spaces that fill up the
  // field are gone.
  EXPECT_EQ(Value(table, 0, "GAME").typeId(), QMetaType::QString);
  EXPECT_EQ(Value(table, 0, "GAME").toString(), QStringLiteral("Андромеда"));
  EXPECT_EQ(Value(table, 0, "GAMEINDEX").toString(), QStringLiteral("АНДРОМЕДА"));
  EXPECT_EQ(Value(table, 0, "PRIM").toString(), QStringLiteral("Основная партия клуба"));
  EXPECT_EQ(Value(table, 0, "TIMETURN").toString(), QStringLiteral("21:00"));
  EXPECT_EQ(Value(table, 1, "GAME").toString(), QStringLiteral("Orion Spur"));
  EXPECT_EQ(Value(table, 1, "TURNS").toString(), QString());
}

TEST(DbaseGames, KeepsMemoLinesWithCrLf) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("games.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "INFO").toString(),
            Crlf({"Игра на 20 рас.", "Ходы по понедельникам и четвергам.", "Удачи!"}));
  // The empty line in the middle must survive as two line breaks in a row.
  EXPECT_EQ(Value(table, 0, "LETTER").toString(), Crlf({"Здравствуйте, %RACE%!", "", "Ваш ход принят."}));
  EXPECT_EQ(Value(table, 0, "JOINRACES").toString(), Crlf({"Vega", "Орион"}));
  EXPECT_EQ(Value(table, 2, "INFO").toString(), QStringLiteral("Single line"));
}

// Whether the field names no block or names one without text, the value is an empty string, not a
// null. Numbers and dates differ: there a blank is null.
TEST(DbaseGames, BlankAndEmptyMemosAreEmptyText) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("games.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "INFOGM"), QVariant(QString()));  // no block at all
  EXPECT_EQ(Value(table, 1, "INFO"), QVariant(QString()));
  EXPECT_EQ(Value(table, 2, "LETTER"), QVariant(QString()));  // a block with no text
}

TEST(DbaseGames, DatesAndEmptyDates) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("games.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "DATETURN"), QVariant(QDate(2003, 5, 14)));
  EXPECT_EQ(Value(table, 0, "DATESTART"), QVariant(QDate(2003, 1, 10)));
  // An empty date is an invalid QVariant, so it cannot be mistaken for a real date.
  EXPECT_FALSE(Value(table, 0, "DATEEND").isValid());
  EXPECT_FALSE(Value(table, 1, "DATETURN").isValid());
  EXPECT_FALSE(Value(table, 1, "DATESTART").isValid());
  // 2004 is a leap year, so 29 February must be taken as a valid date.
  EXPECT_EQ(Value(table, 2, "DATETURN"), QVariant(QDate(2004, 2, 29)));
  EXPECT_EQ(Value(table, 2, "DATEEND"), QVariant(QDate(2004, 12, 31)));
}

TEST(DbaseGames, NumbersAndEmptyNumbers) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("games.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  // Number fields come back as doubles even where they hold whole numbers, hence 12.0 and not 12
  // in the expected values.
  EXPECT_EQ(Value(table, 0, "NUMTURN").typeId(), QMetaType::Double);
  EXPECT_EQ(Value(table, 0, "NUMTURN"), QVariant(12.0));
  EXPECT_EQ(Value(table, 0, "CHARINTO"), QVariant(2.0));
  // A stored 0 and a blank must stay apart: this record has 0 in NUMTURN but nothing in CHARINTO,
  // and only the second is null.
  EXPECT_EQ(Value(table, 1, "NUMTURN"), QVariant(0.0));
  EXPECT_FALSE(Value(table, 1, "CHARINTO").isValid());
  EXPECT_EQ(Value(table, 2, "CHARINTO"), QVariant(0.0));
}

TEST(DbaseRaces, ReadsRaces) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("Races.dbf")));
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "RACE").toString(), QStringLiteral("Земляне"));
  EXPECT_EQ(Value(table, 0, "GAME").toString(), QStringLiteral("Андромеда"));
  EXPECT_EQ(Value(table, 0, "PSW").toString(), QStringLiteral("Пароль-42"));
  // A blank text field is an empty string, while the blank YESLETTER of the last race below is
  // null.
  EXPECT_EQ(Value(table, 0, "RACE_RIP").toString(), QString());
  EXPECT_EQ(Value(table, 0, "YESLETTER"), QVariant(1.0));
  EXPECT_EQ(Value(table, 0, "INFO").toString(), Crlf({"Наша раса.", "Столица: Терра."}));
  EXPECT_EQ(Value(table, 0, "LETTER").toString(), Crlf({"Письмо", "в две строки"}));
  EXPECT_EQ(Value(table, 1, "RACE").toString(), QStringLiteral("Vega"));
  EXPECT_EQ(Value(table, 1, "RACE_RIP").toString(), QStringLiteral("Vega_RIP"));
  EXPECT_EQ(Value(table, 1, "ITSYOU"), QVariant(0.0));
  EXPECT_EQ(Value(table, 1, "INFO").toString(), QStringLiteral("Погибла на 10-м ходу"));
  EXPECT_EQ(Value(table, 1, "LETTER").toString(), QString());
  EXPECT_EQ(Value(table, 2, "RACE").toString(), QStringLiteral("Орион"));
  EXPECT_EQ(Value(table, 2, "PSW").toString(), QStringLiteral("s3cret"));
  EXPECT_FALSE(Value(table, 2, "YESLETTER").isValid());
}

// This table has version byte 0x03 and no memo fields, so it must load without a memo file beside
// it.
TEST(DbaseOptions, ReadsTheCatalogueWithoutAMemoFile) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("LOpt.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "CODEOPTION"), QVariant(1.0));
  EXPECT_EQ(Value(table, 0, "NAMEOPTION").toString(), QStringLiteral("Союзы разрешены"));
  EXPECT_EQ(Value(table, 1, "NAMEOPTION").toString(), QStringLiteral("Анонимные письма"));
  EXPECT_EQ(Value(table, 2, "CODEOPTION"), QVariant(15.0));
  EXPECT_EQ(Value(table, 2, "NAMEOPTION").toString(), QStringLiteral("Wall"));
}

TEST(DbaseOptions, ReadsFlags) {
  const DbfTable table = ReadDbfTable(Fixture(QStringLiteral("OptGame.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "YES").typeId(), QMetaType::Bool);
  // The three records cover true, false and the undecided mark '?', which is read as false and not
  // as null.
  EXPECT_EQ(Value(table, 0, "YES"), QVariant(true));
  EXPECT_EQ(Value(table, 1, "YES"), QVariant(false));
  EXPECT_EQ(Value(table, 2, "YES"), QVariant(false));  // stored as '?'
  EXPECT_EQ(Value(table, 2, "NAMEOPTION").toString(), QStringLiteral("Unknown flag"));
}

// Works on copies, so the fixtures are not at stake. Contents and modification time are noted
// before the read and compared after it; the time would also show a rewrite with the same bytes.
TEST(DbaseReader, LeavesTheFilesAsTheyWere) {
  TempFolder folder;
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("games.DBF")), folder(QStringLiteral("games.DBF"))));
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("games.DBT")), folder(QStringLiteral("games.DBT"))));
  const QByteArray table = folder.Read(QStringLiteral("games.DBF"));
  const QByteArray memo = folder.Read(QStringLiteral("games.DBT"));
  const QDateTime modified = QFileInfo(folder(QStringLiteral("games.DBF"))).lastModified();
  ReadDbfTable(folder(QStringLiteral("games.DBF")));
  EXPECT_EQ(folder.Read(QStringLiteral("games.DBF")), table);
  EXPECT_EQ(folder.Read(QStringLiteral("games.DBT")), memo);
  EXPECT_EQ(QFileInfo(folder(QStringLiteral("games.DBF"))).lastModified(), modified);
}

// --- The memo file under another letter case -------------------------------

struct CaseCase {
  // The names under which the table and its memo file are copied. The contents are the same in
  // every case.
  const char* table;
  const char* memo;
};

void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.table << " + " << c.memo; }

class MemoCase : public testing::TestWithParam<CaseCase> {};

// On a file system that tells letter cases apart, the reader cannot simply swap the extension; it
// has to find the memo file whatever its case, the base name's included. Comparing a memo text
// proves that the file was found and read.
TEST_P(MemoCase, FindsTheMemoFile) {
  TempFolder folder;
  const QString table = QString::fromLatin1(GetParam().table);
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("games.DBF")), folder(table)));
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("games.DBT")), folder(QString::fromLatin1(GetParam().memo))));
  const DbfTable read = ReadDbfTable(folder(table));
  ASSERT_EQ(read.records.size(), 3);
  EXPECT_EQ(Value(read, 0, "JOINRACES").toString(), Crlf({"Vega", "Орион"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoCase,
                         testing::Values(CaseCase{"games.DBF", "games.dbt"}, CaseCase{"games.DBF", "GAMES.DBT"},
                                         CaseCase{"games.DBF", "Games.Dbt"}, CaseCase{"GAMES.dbf", "games.DBT"},
                                         CaseCase{"games.dbf", "games.dbt"}),
                         [](const testing::TestParamInfo<CaseCase>& info) {
                           QString name = QString::fromLatin1(info.param.table) + u'_' +
                                          QString::fromLatin1(info.param.memo);
                           // Both names go into the test name, as "games.DBF" alone occurs three
                           // times. With the dots replaced, the first case becomes
                           // "games_DBF_games_dbt".
                           return name.replace(u'.', u'_').toStdString();
                         });

// --- Damaged and missing files ----------------------------------------------

TEST(DbaseReader, MissingMemoFileIsAFileError) {
  // The table has memo fields but its memo file is not copied. The error must name both the
  // table's path and the memo file that was looked for.
  TempFolder folder;
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("games.DBF")), folder(QStringLiteral("games.DBF"))));
  const QString text = FailureText(folder(QStringLiteral("games.DBF")));
  EXPECT_TRUE(text.contains(folder(QStringLiteral("games.DBF")))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("games.DBT"))) << text.toStdString();
}

TEST(DbaseReader, MissingTableIsAFileError) {
  TempFolder folder;
  const QString text = FailureText(folder(QStringLiteral("nothing.DBF")));
  EXPECT_TRUE(text.contains(folder(QStringLiteral("nothing.DBF")))) << text.toStdString();
}

class Truncated : public testing::TestWithParam<int> {};

// Cuts the table at the given size and expects an error naming it. The memo file is copied whole,
// so the cut table is the only damage.
TEST_P(Truncated, IsAFileError) {
  const QByteArray whole = FixtureBytes(QStringLiteral("games.DBF"));
  // Negative sizes count from the end; the last byte is only the end mark.
  const int size = GetParam() >= 0 ? GetParam() : int(whole.size()) + GetParam();
  TempFolder folder;
  folder.Write(QStringLiteral("games.DBF"), whole.left(size));
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("games.DBT")), folder(QStringLiteral("games.DBT"))));
  const QString text = FailureText(folder(QStringLiteral("games.DBF")));
  EXPECT_TRUE(text.contains(folder(QStringLiteral("games.DBF")))) << text.toStdString();
}

// With 19 fields the header takes 32 + 19 * 32 + 1 = 641 bytes. So 31 and 32 lie around the fixed
// part, 100 is inside the field list, 640 lacks its closing byte, 641 has no records and 1000 ends
// within the first record. -2 drops the end mark and one byte of the last record.
INSTANTIATE_TEST_SUITE_P(Sizes, Truncated, testing::Values(0, 1, 11, 31, 32, 100, 640, 641, 1000, -2));

TEST(DbaseReader, TruncatedMemoFileIsAFileError) {
  TempFolder folder;
  ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("games.DBF")), folder(QStringLiteral("games.DBF"))));
  // Leaves the first 512-byte block and 88 bytes of the next. The table itself is whole, so the
  // error has to name the memo file.
  folder.Write(QStringLiteral("games.DBT"), FixtureBytes(QStringLiteral("games.DBT")).left(600));
  const QString text = FailureText(folder(QStringLiteral("games.DBF")));
  EXPECT_TRUE(text.contains(folder(QStringLiteral("games.DBT")))) << text.toStdString();
}

// --- Hand-built tables for what the writer cannot make ---------------------

struct Column {
  // At most ten characters, so that a zero byte still ends the name before the type at offset 11.
  const char* name;
  char type;
  // Stored in a single byte of the field descriptor, so at most 255.
  int length;
};

// Writes the low byte first: 4000, or 0x0FA0, becomes A0 0F. The array must already reach past
// both bytes, as the call overwrites and does not append.
void PutU16(QByteArray& data, qsizetype at, quint32 value) {
  data[at] = char(value & 0xFF);
  data[at + 1] = char(value >> 8 & 0xFF);
}
// The low half goes first, so all four bytes run from lowest to highest, as dBASE files store
// their numbers.
void PutU32(QByteArray& data, qsizetype at, quint32 value) {
  PutU16(data, at, value & 0xFFFF);
  PutU16(data, at + 2, value >> 16);
}

// A table of the given fields; each value is padded with spaces to its width.
QByteArray BuildDbf(unsigned char version, const QList<Column>& fields, const QList<QByteArrayList>& rows) {
  // Starts at 1 for the deletion mark that precedes the fields of every record.
  int recordLength = 1;
  for (const Column& f : fields) recordLength += f.length;
  // A fixed part of 32 bytes, 32 for each field and one closing byte: two fields give 32 + 64 + 1
  // = 97.
  const int headerLength = 32 + 32 * int(fields.size()) + 1;
  QByteArray data(32, '\0');
  data[0] = char(version);
  // Bytes 1 to 3 are the date of the last update in a dBASE header. No test here checks it.
  data[1] = char(103);
  data[2] = char(3);
  data[3] = char(14);
  // The record count is at offset 4, the header length at 8 and the record length at 10. The
  // damage tests further down overwrite these same offsets.
  PutU32(data, 4, quint32(rows.size()));
  PutU16(data, 8, quint32(headerLength));
  PutU16(data, 10, quint32(recordLength));
  for (const Column& f : fields) {
    QByteArray d(32, '\0');
    // Replaces as many bytes as the name has, so the descriptor keeps its 32 bytes and the rest of
    // the name stays zero.
    d.replace(0, qstrlen(f.name), f.name);
    d[11] = f.type;
    d[16] = char(f.length);
    data += d;
  }
  // Closes the field list; this is the single byte added in the header length.
  data += '\x0D';
  for (const QByteArrayList& row : rows) {
    // A space marks the record as not deleted.
    data += ' ';
    for (qsizetype i = 0; i < fields.size(); ++i) {
      // A missing value counts as empty and one that is too long is cut, so every record has
      // exactly the length given in the header. "1" in a field of ten becomes "1" and nine spaces.
      QByteArray value = row.value(i).left(fields[i].length);
      data += value.leftJustified(fields[i].length, ' ');
    }
  }
  data += '\x1A';
  return data;
}

// A dBASE IV memo file of the texts; storedSize goes into its header (0: 512).
struct Dbase4Memo {
  QByteArray data;
  // The block where each text begins, in the order of the texts, to be put into the table's memo
  // fields.
  QList<quint32> blocks;
};

// Lays the texts out one after another, each starting on a block boundary. With 512-byte blocks,
// "one" goes to block 1 and ends at 512 + 8 + 3 = 523; the file is padded to 1024 and "two" goes
// to block 2.
Dbase4Memo BuildDbase4Memo(int storedSize, const QList<QByteArray>& texts) {
  const int blockSize = storedSize != 0 ? storedSize : 512;
  Dbase4Memo memo;
  // The header takes at least 512 bytes even when blocks are smaller. With 64-byte blocks the
  // first text therefore starts at block 512 / 64 = 8, with 1024-byte blocks at block 1.
  memo.data = QByteArray(qMax(blockSize, 512), '\0');
  // Stores the size as given, 0 included, so that the reader has to supply the default itself.
  PutU16(memo.data, 20, quint32(storedSize));
  for (const QByteArray& text : texts) {
    while (memo.data.size() % blockSize != 0) memo.data += ' ';
    memo.blocks << quint32(memo.data.size() / blockSize);
    // The explicit length is needed because the mark ends in a zero byte, which would otherwise
    // end the string.
    QByteArray head("\xFF\xFF\x08\x00", 4);
    head += QByteArray(4, '\0');
    // The stored length counts the 8 bytes of this head as well as the text, so a text of 3 bytes
    // is stored as 11.
    PutU32(head, 4, quint32(text.size() + 8));
    memo.data += head + text;
  }
  // The start of the header holds the next free block. After "one" and "two" the file has 1035
  // bytes, which gives 1035 / 512 + 1 = 3.
  PutU32(memo.data, 0, quint32(memo.data.size() / blockSize + 1));
  return memo;
}

// Right-aligned text for a memo field ten wide: block 5 becomes nine spaces and "5".
QByteArray BlockText(quint32 block) { return QByteArray::number(block).rightJustified(10, ' '); }

// Four raw bytes, low byte first, for a memo field that is only four wide.
QByteArray BlockBinary(quint32 block) {
  QByteArray raw(4, '\0');
  PutU32(raw, 0, block);
  return raw;
}

class Dbase4Blocks : public testing::TestWithParam<int> {};

// The parameter is the block size stored in the header. The same two texts must come back for each
// size, although their block numbers change with it.
TEST_P(Dbase4Blocks, ReadsLengthPrefixedMemos) {
  const QByteArray first = EncodeCp1251(QStringLiteral("Первая строка\r\nвторая строка"));
  // With its head this text takes 8 + 706 = 714 bytes, so it runs over several blocks of 64 and
  // over two of 512. The ^Z inside must not end it, because the stored length decides.
  const QByteArray second = QByteArray(700, 'x') + "\x1A tail";  // longer than a block, with a ^Z inside
  const Dbase4Memo memo = BuildDbase4Memo(GetParam(), {first, second});
  TempFolder folder;
  // Version 0x8B is a dBASE IV table with a memo file. The third record leaves its memo field
  // blank, and the memo file's name is in another letter case than the table's.
  folder.Write(QStringLiteral("Team.DBF"),
               BuildDbf(0x8B, {{"NUM", 'N', 10}, {"MAIL", 'M', 10}},
                        {{"1", BlockText(memo.blocks[0])}, {"2", BlockText(memo.blocks[1])}, {"3", ""}}));
  folder.Write(QStringLiteral("TEAM.DBT"), memo.data);
  const DbfTable table = ReadDbfTable(folder(QStringLiteral("Team.DBF")));
  ASSERT_EQ(table.records.size(), 3);
  EXPECT_EQ(Value(table, 0, "MAIL").toString(), QStringLiteral("Первая строка\r\nвторая строка"));
  EXPECT_EQ(Value(table, 1, "MAIL").toString(), QString::fromLatin1(second));
  EXPECT_EQ(Value(table, 2, "MAIL").toString(), QString());
}

// The size 0 stands for the default of 512, so the first two cases place their texts alike and
// differ only in the header.
INSTANTIATE_TEST_SUITE_P(StoredBlockSizes, Dbase4Blocks, testing::Values(0, 512, 1024, 64));

TEST(DbaseReader, ReadsBinaryBlockNumbers) {
  const Dbase4Memo memo = BuildDbase4Memo(512, {"one", "two"});
  TempFolder folder;
  // The first two records name the blocks in reverse, so the texts must follow the numbers and not
  // the order in the file. Block 0 means no memo. The last value is padded to four spaces, which
  // must be read as blank and not as a binary number.
  folder.Write(QStringLiteral("Wall.DBF"),
               BuildDbf(0x8B, {{"WALL", 'M', 4}},
                        {{BlockBinary(memo.blocks[1])}, {BlockBinary(memo.blocks[0])}, {BlockBinary(0)}, {""}}));
  folder.Write(QStringLiteral("Wall.dbt"), memo.data);
  const DbfTable table = ReadDbfTable(folder(QStringLiteral("Wall.DBF")));
  ASSERT_EQ(table.records.size(), 4);
  EXPECT_EQ(Value(table, 0, "WALL").toString(), QStringLiteral("two"));
  EXPECT_EQ(Value(table, 1, "WALL").toString(), QStringLiteral("one"));
  EXPECT_EQ(Value(table, 2, "WALL").toString(), QString());
  EXPECT_EQ(Value(table, 3, "WALL").toString(), QString());
}

TEST(DbaseReader, DecidesTheMemoFormatPerBlock) {
  // A dBASE III memo file whose second memo was written in the later form.
  QByteArray data(512, '\0');
  // Block 1 in the older form: the text runs to the ^Z marks, and zeros fill the block up to 512
  // bytes so that the next memo starts at block 2.
  data += QByteArray("plain\r\ntext\x1A\x1A").leftJustified(512, '\0');
  // Block 2 in the length-prefixed form: 0x0B is 11, the 8 bytes of the head and 3 of text. The
  // literal is split before "abc" because those letters are hex digits and would be read as part
  // of the escape.
  data += QByteArray("\xFF\xFF\x08\x00\x0B\x00\x00\x00" "abc", 11);
  TempFolder folder;
  // The table's version is 0x83, dBASE III, so the version alone cannot tell the reader how block
  // 2 is stored.
  folder.Write(QStringLiteral("Mails.dbf"), BuildDbf(0x83, {{"MAIL", 'M', 10}}, {{BlockText(1)}, {BlockText(2)}}));
  folder.Write(QStringLiteral("Mails.DBT"), data);
  const DbfTable table = ReadDbfTable(folder(QStringLiteral("Mails.dbf")));
  ASSERT_EQ(table.records.size(), 2);
  EXPECT_EQ(Value(table, 0, "MAIL").toString(), QStringLiteral("plain\r\ntext"));
  EXPECT_EQ(Value(table, 1, "MAIL").toString(), QStringLiteral("abc"));
}

TEST(DbaseReader, Dbase3MemoRunsToTheEndWithoutAnEndMark) {
  QByteArray data(512, '\0');
  // The text starts at block 1 and the file ends right after it. Without a ^Z the end of the file
  // closes the memo, and this is not an error.
  data += "no end mark";
  TempFolder folder;
  folder.Write(QStringLiteral("LTeam.DBF"), BuildDbf(0x83, {{"INFO", 'M', 10}}, {{BlockText(1)}}));
  folder.Write(QStringLiteral("LTeam.DBT"), data);
  const DbfTable table = ReadDbfTable(folder(QStringLiteral("LTeam.DBF")));
  ASSERT_EQ(table.records.size(), 1);
  EXPECT_EQ(Value(table, 0, "INFO").toString(), QStringLiteral("no end mark"));
}

struct BadMemoCase {
  const char* name;
  QByteArray block;  // the memo field of the only record
  QByteArray memo;   // the memo file
};

void PrintTo(const BadMemoCase& c, std::ostream* os) { *os << c.name; }

class BadMemo : public testing::TestWithParam<BadMemoCase> {};

// The table is sound apart from its memo field, so the error has to come from following the block
// number.
TEST_P(BadMemo, IsAFileError) {
  TempFolder folder;
  folder.Write(QStringLiteral("trusts.DBF"), BuildDbf(0x8B, {{"TRUST", 'M', 10}}, {{GetParam().block}}));
  folder.Write(QStringLiteral("trusts.DBT"), GetParam().memo);
  const QString text = FailureText(folder(QStringLiteral("trusts.DBF")));
  // Checks the path only up to the dot, so the error may name either the table or its memo file.
  EXPECT_TRUE(text.contains(folder(QStringLiteral("trusts.")))) << text.toStdString();
}

// A memo file whose block 1 has a head with the given length and four bytes of text. A fitting
// length would be 12, so 100 runs past the end of the file and 7 is less than the head itself.
QByteArray Dbase4Block(quint32 length) {
  QByteArray block("\xFF\xFF\x08\x00\0\0\0\0", 8);
  PutU32(block, 4, length);
  return QByteArray(512, '\0') + block + "text";
}

// A file of 1024 bytes has blocks 0 and 1, so block 2 starts exactly at its end and block 5 beyond
// it. The huge number just fits the ten characters of the field, but times 512 it does not fit 32
// bits, so a wrapped offset could fall back inside the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMemo,
    testing::Values(BadMemoCase{"PastTheEnd", BlockText(5), QByteArray(1024, '\0')},
                    BadMemoCase{"AtTheEnd", BlockText(2), QByteArray(1024, '\0')},
                    BadMemoCase{"HugeBlock", BlockText(4294967295u), QByteArray(1024, '\0')},
                    BadMemoCase{"LongerThanFile", BlockText(1), Dbase4Block(100)},
                    BadMemoCase{"ShorterThanHeader", BlockText(1), Dbase4Block(7)},
                    BadMemoCase{"NotANumber", "12ab", QByteArray(1024, '\0')},
                    BadMemoCase{"EmptyMemoFile", BlockText(1), QByteArray()}),
    [](const testing::TestParamInfo<BadMemoCase>& info) { return std::string(info.param.name); });

TEST(DbaseReader, FieldsPastTheRecordAreAFileError) {
  QByteArray data = BuildDbf(0x03, {{"GAME", 'C', 32}, {"NUM", 'N', 10}}, {{"a", "1"}});
  // The fields need 1 + 32 + 10 = 43 bytes, but the header now claims 30, so even the first field
  // runs past the record.
  PutU16(data, 10, 30);  // shorter than the fields
  TempFolder folder;
  folder.Write(QStringLiteral("Wall.DBF"), data);
  EXPECT_TRUE(FailureText(folder(QStringLiteral("Wall.DBF"))).contains(folder(QStringLiteral("Wall.DBF"))));
}

TEST(DbaseReader, RecordCountPastTheFileIsAFileError) {
  QByteArray data = BuildDbf(0x03, {{"NUM", 'N', 10}}, {{"1"}, {"2"}});
  // The file holds two records of 11 bytes. The claimed count times 11 no longer fits 32 bits, so
  // the size check has to work with wider numbers.
  PutU32(data, 4, 0xFFFFFFFFu);
  TempFolder folder;
  folder.Write(QStringLiteral("Wall.DBF"), data);
  EXPECT_TRUE(FailureText(folder(QStringLiteral("Wall.DBF"))).contains(folder(QStringLiteral("Wall.DBF"))));
}

TEST(DbaseReader, HeaderLengthPastTheFileIsAFileError) {
  QByteArray data = BuildDbf(0x03, {{"NUM", 'N', 10}}, {});
  // The whole file has 32 + 32 + 1 + 1 = 66 bytes, so a header of 4000 would end far beyond it.
  PutU16(data, 8, 4000);
  TempFolder folder;
  folder.Write(QStringLiteral("Wall.DBF"), data);
  EXPECT_TRUE(FailureText(folder(QStringLiteral("Wall.DBF"))).contains(folder(QStringLiteral("Wall.DBF"))));
}

TEST(DbaseReader, NoFieldsIsAFileError) {
  QByteArray data(32, '\0');
  // A header of 33 bytes, the fixed part and the closing byte, and records of one byte for the
  // deletion mark. Both lengths agree with a table of no fields, so it is the empty field list
  // that has to be refused.
  PutU16(data, 8, 33);
  PutU16(data, 10, 1);
  data += '\x0D';
  TempFolder folder;
  folder.Write(QStringLiteral("Wall.DBF"), data);
  EXPECT_TRUE(FailureText(folder(QStringLiteral("Wall.DBF"))).contains(folder(QStringLiteral("Wall.DBF"))));
}

// --- Raw field values ---------------------------------------------------------

struct RawCase {
  const char* name;
  char type;
  int length;
  // The bytes of the field as stored. BuildDbf fills them up with spaces to the length, so an
  // empty value here makes a blank field.
  QByteArray raw;
  QVariant expected;  // an invalid QVariant stands for null
};

void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

class RawValue : public testing::TestWithParam<RawCase> {};

// Builds a table with one field and one record and compares the single value read back from it.
TEST_P(RawValue, Converts) {
  const RawCase& c = GetParam();
  TempFolder folder;
  folder.Write(QStringLiteral("LOpt.DBF"), BuildDbf(0x03, {{"VALUE", c.type, c.length}}, {{c.raw}}));
  const DbfTable table = ReadDbfTable(folder(QStringLiteral("LOpt.DBF")));
  ASSERT_EQ(table.records.size(), 1);
  const QVariant value = table.records[0][0];
  // Null is tested on its own, so an empty string or a zero does not pass for it.
  if (!c.expected.isValid()) {
    EXPECT_FALSE(value.isValid()) << value.toString().toStdString();
  } else {
    // The type is compared as well, because QVariant can treat numbers of different types as
    // equal: a whole 42 would pass for 42.0.
    EXPECT_EQ(value.typeId(), c.expected.typeId());
    EXPECT_EQ(value, c.expected);
  }
}

// Blank fields differ by type: text gives an empty string, numbers and dates give null, flags give
// false. A number or date that does not parse as a whole is null too, so "12abc" is not read as 12
// and 30 February is no date. Text keeps its leading spaces and loses the trailing ones, while a
// type the reader does not know comes back as text trimmed on both sides.
INSTANTIATE_TEST_SUITE_P(
    Types, RawValue,
    testing::Values(
        RawCase{"TextKeepsLeadingSpaces", 'C', 8, "  ab", QVariant(QStringLiteral("  ab"))},
        RawCase{"TextCp1251", 'C', 8, "\xC8\xE3\xF0\xE0", QVariant(QStringLiteral("Игра"))},
        RawCase{"TextBlank", 'C', 8, "", QVariant(QString())},
        RawCase{"NumberWhole", 'N', 10, "        42", QVariant(42.0)},
        RawCase{"NumberNegativeFraction", 'N', 10, "    -12.50", QVariant(-12.5)},
        RawCase{"FloatField", 'F', 10, "     3.25", QVariant(3.25)},
        RawCase{"NumberBlank", 'N', 10, "", QVariant()},
        RawCase{"NumberGarbage", 'N', 10, "    12abc", QVariant()},
        RawCase{"NumberOverflowStars", 'N', 6, "******", QVariant()},
        RawCase{"DateValid", 'D', 8, "19991231", QVariant(QDate(1999, 12, 31))},
        RawCase{"DateBlank", 'D', 8, "", QVariant()},
        RawCase{"DateZeros", 'D', 8, "00000000", QVariant()},
        RawCase{"DateImpossible", 'D', 8, "20230230", QVariant()},
        RawCase{"DateNotDigits", 'D', 8, "2023-1-1", QVariant()},
        RawCase{"FlagT", 'L', 1, "T", QVariant(true)},
        RawCase{"Flagt", 'L', 1, "t", QVariant(true)},
        RawCase{"FlagY", 'L', 1, "Y", QVariant(true)},
        RawCase{"Flagy", 'L', 1, "y", QVariant(true)},
        RawCase{"FlagF", 'L', 1, "F", QVariant(false)},
        RawCase{"Flagf", 'L', 1, "f", QVariant(false)},
        RawCase{"FlagN", 'L', 1, "N", QVariant(false)},
        RawCase{"Flagn", 'L', 1, "n", QVariant(false)},
        RawCase{"FlagUnknown", 'L', 1, "?", QVariant(false)},
        RawCase{"FlagBlank", 'L', 1, "", QVariant(false)},
        RawCase{"OtherTypeRawText", 'I', 4, " 7  ", QVariant(QStringLiteral("7"))}),
    [](const testing::TestParamInfo<RawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zunt
