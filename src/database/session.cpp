/*
 * Holds the rules and the command wrapper behind the main window's shared state. Construction
 * hangs hooks on the games, races and options tables, which fill in new records, tidy or refuse
 * them before posting, and pass scrolling and game deletion on to the refresh functions. A hook
 * refuses by throwing MyInvalid, which RunCommand turns into a message box before it signals the
 * window to redraw. The hooks read the session when they fire, so the store must be set before a
 * new game is posted.
 */
#include "database/session.h"

#include <QSqlQuery>

#include "app/folder_names.h"
#include "app/text_routines.h"
#include "database/games.h"
#include "database/refresh.h"
#include "schedule/date_checks.h"

namespace zunt {
namespace {

const QString kGame = QStringLiteral("GAME");

QString GameExistsText(const QString& game) {
  return QStringLiteral("Игра с именем \"%1\" уже есть в списке. Выберите другое имя.").arg(game);
}

}  // namespace

Session::Session(const Workspace& ws, Seams seams, QObject* parent)
    : QObject(parent),
      workspace(ws),
      dialogs(seams.dialogs),
      desktop(seams.desktop),
      clock(seams.clock),
      locale(seams.locale) {
  InstallRules();
}

// The body runs before any member is destroyed, so the tables close while the store still exists.
Session::~Session() {
  for (Table* t : tables.InOrder()) t->Close();
}

void Session::InstallRules() {
  Table& g = tables.games;
  // insertAllowed starts false, so an insert is refused until a command raises the flag.
  g.beforeInsert = [this](Table&) {
    if (!insertAllowed) throw MyInvalid(QStringLiteral("Для ввода новой партии - выберите соотв. пункт меню"));
  };
  g.onNewRecord = [this](Table& t) {
    t.SetValue(QStringLiteral("EMAILORD"), options.serverEmail);
    t.SetValue(QStringLiteral("EMAILMAIL"), options.serverEmail);
    t.SetValue(QStringLiteral("TOPICORD"), QStringLiteral("Galaxy PLUS"));
    t.SetValue(QStringLiteral("TOPICMAIL"), QStringLiteral("Galaxy PLUS"));
    t.SetValue(QStringLiteral("CHARINTO"), 2);
  };
  g.beforePost = [this](Table& t) {
    const QString name = TrimCopy(t.Text(kGame));
    if (t.GetState() == Table::State::Insert) {
      // Records of every table are linked by the game's name, and the name
      // becomes the game's folder.
      if (!IsValidFolderName(name)) throw MyInvalid(InvalidFolderNameText(name));
      // Compared in the same upper-cased form that is written to GAMEINDEX below: with "Alpha"
      // stored, a new "ALPHA" is refused.
      QSqlQuery same = store->Run(QStringLiteral("SELECT COUNT(*) FROM games WHERE GAMEINDEX = ?"),
                                  {UpperCopy(name)});
      if (same.next() && same.value(0).toInt() > 0) throw MyInvalid(GameExistsText(name));
    }
    t.SetValue(kGame, name);
    t.SetValue(QStringLiteral("GAMEINDEX"), UpperCopy(name));
    QString time = t.Text(QStringLiteral("TIMETURN"));
    // Works in place on the local copy, hence the separate write back.
    NormalizeTimeText(time);
    t.SetValue(QStringLiteral("TIMETURN"), time);
  };
  g.afterScroll = [this](Table&) { GamesAfterScroll(*this); };
  g.beforeDelete = [this](Table&) { GamesBeforeDelete(*this); };
  g.afterDelete = [this](Table&) { GamesAfterDelete(*this); };

  Table& r = tables.races;
  r.beforeInsert = [this](Table&) {
    if (!insertAllowed)
      throw MyInvalid(QStringLiteral("Для ввода нового списка рас - выберите соотв. пункт меню"));
  };
  r.onNewRecord = [this](Table& t) { t.SetValue(kGame, Game()); };
  r.beforePost = [](Table& t) {
    t.SetValue(kGame, TrimCopy(t.Text(kGame)));
    const QString race = TrimCopy(t.Text(QStringLiteral("RACE")));
    t.SetValue(QStringLiteral("RACE"), race);
    t.SetValue(QStringLiteral("RACEINDEX"), UpperCopy(race));
  };
  r.afterScroll = [this](Table&) { RacesAfterScroll(*this); };

  Table& o = tables.options;
  o.onNewRecord = [this](Table& t) {
    t.SetValue(kGame, Game());
    t.SetValue(QStringLiteral("YES"), true);
  };
  o.beforePost = [this](Table& t) {
    // Set first so that it stays when the code is zero or negative, the catalogue is closed or the
    // code is not found. A successful FindKey leaves the catalogue on the found record.
    t.SetValue(QStringLiteral("NAMEOPTION"), QStringLiteral("???"));
    const int code = t.Integer(QStringLiteral("CODEOPTION"));
    Table& catalogue = tables.catalogue;
    if (code > 0 && catalogue.IsOpen() && catalogue.FindKey(code))
      t.SetValue(QStringLiteral("NAMEOPTION"), catalogue.Text(QStringLiteral("NAMEOPTION")));
  };
}

// When one Post throws, the tables before it are already stored and the later ones stay in
// editing.
void PostPendingEdits(Session& session) {
  for (Table* t : session.tables.InOrder())
    if (t->IsOpen() && t->IsEditing()) t->Post();
}

bool RunCommand(Session& session, const std::function<void()>& body, bool postFirst) {
  bool ok = true;
  try {
    // Inside the try, so a refused pending edit is reported too and the body does not run.
    if (postFirst) PostPendingEdits(session);
    body();
  } catch (const MyInvalid& e) {
    session.dialogs.Message(e.text());
    ok = false;
  } catch (const ZuntError& e) {
    session.dialogs.ErrorBox(e.text());
    ok = false;
  }
  // Reached after a failure as well, since the body may have changed part of the state; an
  // exception of another type skips it and reaches the caller.
  session.Changed();
  return ok;
}

// Queries the store, not tables.races, so the selected race does not move.
int CountRacesOfGame(const Store& store, const QString& game) {
  QSqlQuery q = store.Run(QStringLiteral("SELECT COUNT(*) FROM Races WHERE GAME = ?"), {game});
  return q.next() ? q.value(0).toInt() : 0;
}

}  // namespace zunt
