// "Обновить цвета переписки для всех игр-рас" over a big workspace: 100
// games of 30 races each and 50,000 letters. Prints the best time of a few
// runs (--runs N, 3 by default) and how many races it marked, against one
// query reading the latest letter of every correspondence from the letters'
// covering index, in the same run.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "app/file_routines.h"
#include "app/settings_access.h"
#include "shell/lifecycle.h"
#include "app/system_clock.h"
#include "commands/games/races.h"
#include "commands/session/session.h"
#include "timing.h"

namespace {

using namespace zunt;

constexpr int kGames = 100;
constexpr int kRacesPerGame = 30;
constexpr int kLetters = 50000;

// Nobody answers: the command asks nothing, and a message would be a failure.
class SilentDialogs : public Dialogs {
 public:
  void Message(const QString& text) override { bench::Die(qPrintable(text)); }
  void ErrorBox(const QString& text) override { bench::Die(qPrintable(text)); }
  bool OkCancel(const QString&, Kind) override { return false; }
  bool YesNo(const QString&, Kind) override { return false; }
  Answer YesNoCancel(const QString&, Kind) override { return Answer::Cancel; }
  std::optional<QString> Input(const QString&, const QString&, const QString&, bool) override { return {}; }
  std::optional<QString> OpenFile(const QString&, const QString&, const QStringList&) override { return {}; }
  void Sound(Beep) override {}
  std::unique_ptr<Progress> StartProgress(const QString&, int) override { return nullptr; }
  void SetBusy(bool) override {}
  void ProcessEvents() override {}
};

class NoDesktop : public Desktop {
 public:
  bool OpenDocument(const QString&) override { return false; }
  bool OpenMailRequest(const QByteArray&) override { return false; }
  bool StartProgram(const QString&, const QStringList&, const QString&, const QStringList&) override { return false; }
  int StartWatched(const QString&, const QStringList&, const QString&, const QStringList&, int) override { return -1; }
  int RunProgram(const QString&, const QStringList&, const QString&, int, QString*) override { return -1; }
  QString FindProgram(const QString&) override { return {}; }
  QStringList InstalledLocales() override { return {}; }
  bool Notify(const QString&, const QString&) override { return false; }
  void SetClipboardText(const QString&) override {}
  QString ClipboardText() override { return {}; }
};

QString GameName(int g) { return QStringLiteral("Game%1").arg(g, 3, 10, QChar(u'0')); }
// The same race names in every game, so the owner alone does not pick out a game's letters.
QString RaceName(int r) { return QStringLiteral("Race%1").arg(r, 2, 10, QChar(u'0')); }
int YourRaceOf(int g) { return g % kRacesPerGame; }

void Fill(Session& s) {
  const Store& store = *s.store;
  Transaction tx(store);
  for (int g = 0; g < kGames; ++g) {
    const QString game = GameName(g);
    store.Run(QStringLiteral("INSERT INTO games (CODE, GAME, GAMEINDEX, NUMTURN) VALUES (?, ?, ?, ?)"),
              {g + 1, game, game.toUpper(), 40});
    for (int r = 0; r < kRacesPerGame; ++r)
      store.Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACE_RIP, RACEINDEX, YESLETTER, ITSYOU) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {game, RaceName(r), RaceName(r), RaceName(r).toUpper(), r % 2, 0});
  }
  // Letters in no particular order; one in ten was written while another
  // race was the player's.
  QRandomGenerator random(2024);
  QVector<int> nextNum(kGames * kRacesPerGame * kRacesPerGame, 1);
  const QString text = QStringLiteral("Привет от расы. ").repeated(20);
  for (int i = 0; i < kLetters; ++i) {
    const int g = int(random.bounded(kGames));
    const int owner = random.bounded(10) == 0 ? int(random.bounded(kRacesPerGame)) : YourRaceOf(g);
    int slave = int(random.bounded(kRacesPerGame - 1));
    if (slave >= owner) ++slave;
    const bool in = random.bounded(2) == 1;
    const int num = nextNum[(g * kRacesPerGame + owner) * kRacesPerGame + slave]++;
    const QString own = RaceName(owner), other = RaceName(slave);
    store.Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE, RACEFROM, RACETO, NUMTURN, DATE99, "
                             "TOPIC, ITSIN, MAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {GameName(g), num, own, other, in ? other : own, in ? own : other, num / 3, QStringLiteral("2024-01-15"),
               QString(), in ? 1 : 0, text});
  }
  tx.Commit();
  for (int g = 0; g < kGames; ++g) {
    ForceFolders(s.workspace.GameFolder(GameName(g)));
    Write(s.workspace.GameSettingsFile(GameName(g)), settings::kYourRace, RaceName(YourRaceOf(g)));
  }
}

int MarkedRaces(const Session& s) {
  QSqlQuery q = s.store->Run(QStringLiteral("SELECT COUNT(*) FROM Races WHERE YESLETTER > 0"));
  return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = bench::RunsFromArgs(argc, argv, 3);
  QTemporaryDir dir;
  if (!dir.isValid()) bench::Die("no temporary folder");
  const Workspace workspace(dir.path() + u'/');
  SilentDialogs dialogs;
  NoDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  auto session = BuildSession(workspace, Session::Seams{dialogs, desktop, clock, locale});
  Session& s = *session;
  try {
    StartSession(s);
    Fill(s);
    StartSession(s);  // the tables read what was filled in
  } catch (const ZuntError& e) {
    bench::Die(qPrintable(e.text()));
  }
  const double seconds = bench::BestSeconds(runs, nullptr, [&] {
    if (!RunCommand(s, [&] { RefreshLetterMarksOfAllGames(s); })) bench::Die("the command failed");
  });
  // The floor: the command ends by selecting the last game.
  const double selecting = bench::BestSeconds(runs, nullptr, [&] {
    if (!RunCommand(s, [&] { s.tables.games.MoveTo(s.tables.games.Count() - 1); })) bench::Die("selecting failed");
  });
  // The plain tool: one query reading the latest letter of every
  // correspondence of the store from the letters' covering index.
  int correspondences = 0;
  const double query = bench::BestSeconds(runs, nullptr, [&] {
    QSqlQuery q = s.store->Run(QStringLiteral(
        "SELECT GAME, RACEOWN, RACESLAVE, ITSIN FROM (SELECT GAME, RACEOWN, RACESLAVE, ITSIN, row_number() OVER "
        "(PARTITION BY GAME, RACEOWN, RACESLAVE ORDER BY NUM DESC, rowid DESC) AS n FROM Mails "
        "WHERE RACESLAVE IS NOT NULL) WHERE n = 1"));
    correspondences = 0;
    while (q.next()) ++correspondences;
  });
  std::printf("%d games x %d races, %d letters: all-games letter marks %.3f s (best of %d), %d races marked; "
              "selecting a game alone %.3f s; one covering-index query of the latest letter of all %d "
              "correspondences %.3f s; ratio %.1f\n",
              kGames, kRacesPerGame, kLetters, seconds, runs, MarkedRaces(s), selecting, correspondences, query,
              query > 0 ? seconds / query : 0.0);
  return 0;
}
