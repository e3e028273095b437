#include "commands/session/session.h"

#include <QSqlQuery>

#include <optional>

#include "database/fields.h"
#include "database/search_index.h"
#include "commands/orders/order_commands.h"
#include "commands/session/refresh.h"

namespace zunt {

Session::Session(const Workspace& ws, Seams seams)
    : redirect_(seams.dialogs),
      workspace(ws),
      dialogs(redirect_),
      desktop(seams.desktop),
      clock(seams.clock),
      locale(seams.locale) {
  // A table says itself when its view, cursor or current record changed.
  for (Table* table : tables.InOrder()) {
    const Changes what = KindOf(*table);
    for (auto signal : {&Table::Reset, &Table::CurrentChanged, &Table::RecordChanged})
      connect(table, signal, this, [this, what] { Mark(what); });
  }
  shown_ = Shown();
}

Change Session::KindOf(const Table& table) const {
  const std::pair<const Table*, Change> kinds[] = {
      {&tables.games, Change::Games},       {&tables.races, Change::Races},   {&tables.treaties, Change::Treaties},
      {&tables.mails, Change::Letters},     {&tables.wall, Change::Wall},     {&tables.roster, Change::Team},
      {&tables.team, Change::Team},         {&tables.options, Change::Options}, {&tables.catalogue, Change::Options},
  };
  for (const auto& [t, kind] : kinds)
    if (t == &table) return kind;
  return Change::Options;
}

ShownState Session::Shown() const { return {views, options, yourRace, nick}; }

void Session::Changed() {
  if (heldChanges_ > 0) return;
  ShownState now = Shown();
  const Changes what = marked_ | ChangesBetween(shown_, now);
  marked_ = {};
  shown_ = std::move(now);
  if (what) Q_EMIT ViewChanged(what);
}

Session::~Session() {
  for (Table* t : tables.InOrder()) t->Close();
}

QString Session::Game() const { return tables.games.Text(fields::kGame); }
QString Session::Race() const { return tables.races.Text(fields::kRace); }
QString Session::RaceGame() const { return tables.races.Text(fields::kGame); }

Store& Session::OpenStore() const {
  if (!store)
    throw StoreError(QStringLiteral("База данных не открыта : \"%1\". Команда не выполнена; "
                                    "закройте программу и проверьте этот файл.")
                         .arg(workspace.ProgramFolder() + kStoreFileName));
  return *store;
}

void PostPendingEdits(Session& session) {
  SaveTypedOrder(session);
  for (Table* t : session.tables.InOrder())
    if (t->IsOpen()) t->CheckBrowseMode();
}

namespace {

// The store's transaction around one command: committed when the command
// ends as it should, undone when it fails. A command that opens the store
// (the start) runs without one; its own steps hold their transactions.
class CommandTransaction {
 public:
  explicit CommandTransaction(Session& s) : s_(s) {
    if (!s.store) return;
    store_ = s.store.get();
    connection_ = store_->ConnectionName();
    changes_ = store_->ChangeCount();
    store_->Begin();
  }
  ~CommandTransaction() {
    if (Open()) store_->Rollback();
  }
  CommandTransaction(const CommandTransaction&) = delete;
  CommandTransaction& operator=(const CommandTransaction&) = delete;

  // Throws StoreError with everything undone.
  void Commit() {
    if (!Open()) return;
    // The search index takes in what the command wrote, in its transaction,
    // so that a connection that only reads finds it without a copy of its own.
    if (s_.indexAtCommit && store_->ChangeCount() != changes_ && !store_->ReadOnly()) search_index::CatchUp(*store_);
    done_ = true;
    store_->Commit();
  }
  // Undoes the command's writes; true when it wrote anything, so that the
  // tables are to be read anew.
  bool Rollback() {
    if (!Open()) return store_ != nullptr && Same() && store_->ChangeCount() != changes_;
    done_ = true;
    store_->Rollback();
    return store_->ChangeCount() != changes_;
  }

 private:
  // The store the command began on, not one opened anew meanwhile.
  bool Same() const { return s_.store.get() == store_ && store_->ConnectionName() == connection_; }
  bool Open() const { return store_ != nullptr && !done_ && Same(); }

  Session& s_;
  const Store* store_ = nullptr;
  QString connection_;
  qint64 changes_ = 0;
  bool done_ = false;
};

// After a rollback the tables show what the store holds again; a game or
// race that is gone takes the views along to the record the cursor is on.
void RereadTables(Session& s) {
  bool gameMoved = false, raceMoved = false;
  for (Table* t : s.tables.InOrder()) {
    const bool moved = t->Reread();
    if (t == &s.tables.games) gameMoved = moved;
    if (t == &s.tables.races) raceMoved = moved;
  }
  if (!gameMoved && !raceMoved) return;
  Transaction tx(s.OpenStore());
  if (gameMoved)
    GamesAfterScroll(s);
  else
    RacesAfterScroll(s);
  tx.Commit();
}

// Undoes a failed command; a failure of that too is shown as well.
void Undo(Session& s, CommandTransaction& tx) {
  try {
    if (tx.Rollback()) RereadTables(s);
  } catch (const ZuntError& e) {
    s.dialogs.ErrorBox(e.text());
  }
}

}  // namespace

bool RunCommand(Session& session, const std::function<void()>& body, bool postFirst) {
  struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    int& d_;
  } depth(session.commandDepth_);
  bool ok = true;
  std::optional<CommandTransaction> tx;
  try {
    // What the player typed before is stored first, each record on its own,
    // whatever becomes of the command.
    if (postFirst) PostPendingEdits(session);
    tx.emplace(session);
    body();
    tx->Commit();
  } catch (const MyInvalid& e) {
    if (tx) Undo(session, *tx);
    session.dialogs.Message(e.text());
    ok = false;
  } catch (const ZuntError& e) {
    if (tx) Undo(session, *tx);
    session.dialogs.ErrorBox(e.text());
    ok = false;
  }
  session.Changed();
  return ok;
}

int CountRacesOfGame(const Store& store, const QString& game) {
  QSqlQuery q = store.Run(QStringLiteral("SELECT COUNT(*) FROM Races WHERE GAME = ?"), {game});
  return q.next() ? q.value(0).toInt() : 0;
}

QString ApplicationTitle(const Session& s) {
  const QString game = s.Game();
  const QString race = s.Race();
  if (!race.isEmpty()) return u'[' + game + QStringLiteral("] ") + race;
  if (!game.isEmpty()) return game;
  return QStringLiteral("Zunt");
}

QString RaceInfoCaption(const Session& s) { return QStringLiteral("Информация по расе : ") + s.Race() + u' '; }

QString RaceLetterCaption(const Session& s) {
  return QStringLiteral("Шаблон письма (от имени расы : ") + s.Race() + QStringLiteral(") ");
}

void EvaluateNoOrderWarning(Session& s) {
  const QString race = s.Race();
  s.views.noOrderWarning = !race.isEmpty() && s.views.race.orders.isEmpty() &&
                     (race == s.yourRace || s.tables.games.Integer(fields::kNumTurn) == s.reportTurn);
}

}  // namespace zunt
