/* What storing a delivered letter costs SQLite itself, in the program's own
 * store: one run opens the store, reads the game's turn and its last letter
 * number, inserts the letter (its indexes and search rows written by the
 * store's own triggers), marks its race, and commits with the same
 * durability the program asks (synchronous=FULL in WAL mode, the log left
 * for the next run and folded past 256 KB). No start-up of a program around
 * it: the least any program keeping letters in this store does.
 * Usage: letter_floor STORE GAME OWN RACE < letter.txt */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static sqlite3* db;

static void fail(const char* what) {
  fprintf(stderr, "letter_floor: %s: %s\n", what, sqlite3_errmsg(db));
  exit(1);
}

static void run(const char* sql) {
  if (sqlite3_exec(db, sql, NULL, NULL, NULL) != SQLITE_OK) fail(sql);
}

static sqlite3_stmt* prepare(const char* sql) {
  sqlite3_stmt* s = NULL;
  if (sqlite3_prepare_v2(db, sql, -1, &s, NULL) != SQLITE_OK) fail(sql);
  return s;
}

static void text(sqlite3_stmt* s, int at, const char* value) {
  if (sqlite3_bind_text(s, at, value, -1, SQLITE_STATIC) != SQLITE_OK) fail("bind");
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: letter_floor STORE GAME OWN RACE < letter.txt\n");
    return 2;
  }
  const char *store = argv[1], *game = argv[2], *own = argv[3], *race = argv[4];
  static char letter[1 << 20];
  const size_t size = fread(letter, 1, sizeof letter - 1, stdin);
  letter[size] = 0;

  if (sqlite3_open_v2(store, &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) fail("open");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, NULL);
  sqlite3_wal_autocheckpoint(db, 0);
  run("PRAGMA synchronous=FULL");
  run("BEGIN");

  sqlite3_stmt* s = prepare("SELECT NUMTURN FROM games WHERE GAME = ?");
  text(s, 1, game);
  const int turn = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
  sqlite3_finalize(s);
  s = prepare("SELECT max(NUM) FROM Mails WHERE GAME = ?");
  text(s, 1, game);
  const int number = (sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0) + 1;
  sqlite3_finalize(s);

  s = prepare("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE, RACEFROM, RACETO, NUMTURN, DATE99, TOPIC, ITSIN, MAIL) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, date('now'), '', 1, ?)");
  text(s, 1, game);
  sqlite3_bind_int(s, 2, number);
  text(s, 3, own);
  text(s, 4, race);
  text(s, 5, race);
  text(s, 6, own);
  sqlite3_bind_int(s, 7, turn);
  text(s, 8, letter);
  if (sqlite3_step(s) != SQLITE_DONE) fail("insert");
  sqlite3_finalize(s);
  s = prepare("UPDATE Races SET YESLETTER = 1 WHERE GAME = ? AND RACE = ?");
  text(s, 1, game);
  text(s, 2, race);
  if (sqlite3_step(s) != SQLITE_DONE) fail("update");
  sqlite3_finalize(s);
  run("COMMIT");

  char wal[4096];
  snprintf(wal, sizeof wal, "%s-wal", store);
  struct stat st;
  if (stat(wal, &st) == 0 && st.st_size > 256 * 1024) run("PRAGMA wal_checkpoint(TRUNCATE)");
  if (sqlite3_close(db) != SQLITE_OK) fail("close");
  printf("%d\n", number);
  return 0;
}
