#include "commands/session/session.h"

#include <QSqlQuery>

#include "database/fields.h"
#include "commands/orders/order_commands.h"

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

bool RunCommand(Session& session, const std::function<void()>& body, bool postFirst) {
  struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    int& d_;
  } depth(session.commandDepth_);
  bool ok = true;
  try {
    if (postFirst) PostPendingEdits(session);
    body();
  } catch (const MyInvalid& e) {
    session.dialogs.Message(e.text());
    ok = false;
  } catch (const ZuntError& e) {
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
