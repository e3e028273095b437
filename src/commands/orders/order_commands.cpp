/*
 * Two sets of functions share CreateOrder: those for the window take game, race and turn from the
 * session's tables and s.views.race, while the two ending in For look the values up by name
 * through LookUp. Creating or deleting an order in the window ends in SelectTurn for the turn
 * already selected, the same call RereadOrders makes, so the list follows the folder. Typed text
 * travels apart from the selection: OrderTyped stores path and lines as one pair in
 * s.views.typedOrder, and SaveTypedOrder writes that pair later, whatever order is selected by
 * then.
 */
#include "commands/orders/order_commands.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "app/file_masks.h"
#include "app/file_routines.h"
#include "app/launch.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "database/field_values.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/session/session.h"
#include "orders/mail_handoff.h"
#include "reports/report_identification.h"
#include "commands/reports/report_lists.h"

namespace zunt {
namespace {

using namespace fields;

// The next order of the turn when existing orders of it are there, begun
// from its skeleton; the empty-password warning first.
QString CreateOrder(Session& s, const QString& game, const QString& race, const QString& password,
                    const QString& currentTurn, int width, int turn, int existing, OrderSkeleton skeleton) {
  // The warning does not stop the order: it is still written, with the password as given. A
  // password of blanks alone counts as empty.
  if (TrimCopy(password).isEmpty()) s.dialogs.Message(NoPasswordText());
  const QString folder = Workspace::SubFolder(s.workspace.RaceFolder(game, race), kOrdersFolder);
  // The new name depends on how many orders the turn has, so the caller must count the orders of
  // this same turn, not of the whole folder.
  return WriteNewOrder(folder, NewOrderName(race, turn, width, existing),
                       OrderSkeletonLines(skeleton, game, password, currentTurn));
}

struct NamedRace {
  QString password, currentTurn;
  int width = 0;
};

// The game's turn values and the race's password, looked up by name; nothing
// after a message.
std::optional<NamedRace> LookUp(Session& s, const QString& game, const QString& race) {
  // The game is looked up first, so an unknown game gives its own message and the race is not
  // asked for at all.
  Store& store = s.OpenStore();
  QSqlQuery g = store.Run(QStringLiteral("SELECT NUMTURN, CHARINTO FROM games WHERE GAME = ?"), {game});
  if (!g.next()) {
    s.dialogs.Message(UnknownGameText(game));
    return std::nullopt;
  }
  QSqlQuery r = store.Run(QStringLiteral("SELECT PSW FROM Races WHERE GAME = ? AND RACE = ?"), {game, race});
  if (!r.next()) {
    s.dialogs.Message(QStringLiteral("Раса = \"") + race + QStringLiteral("\" не найдена"));
    return std::nullopt;
  }
  return NamedRace{r.value(0).toString(), FieldText(FieldType::Number, g.value(0)), g.value(1).toInt()};
}

}  // namespace

QString SelectedOrderPath(const Session& s) {
  const RaceViews& v = s.views.race;
  // An index of -1 or one past a list that has since become shorter gives an empty path, which the
  // callers take as "no order selected". The name is appended directly, so orderFolder must end
  // with a slash.
  if (v.selectedOrder < 0 || v.selectedOrder >= v.orders.size()) return {};
  return v.orderFolder + v.orders[v.selectedOrder];
}

void NewOrder(Session& s, OrderSkeleton skeleton) {
  const RaceViews& v = s.views.race;
  // The turn list is indexed below, so without a valid selected turn nothing is created. The count
  // passed on is that of the orders on screen, which belong to this turn.
  if (v.selectedTurn < 0 || v.selectedTurn >= v.turns.size()) return;
  CreateOrder(s, s.RaceGame(), s.Race(), s.tables.races.Text(kPassword),
              FieldText(FieldType::Number, s.tables.games.Value(kNumTurn)), s.tables.games.Integer(kCharInto),
              TurnOfEntry(v.turns[v.selectedTurn]), int(v.orders.size()), skeleton);
  SelectTurn(s, v.selectedTurn);
}

void SelectOrder(Session& s, int index) {
  RaceViews& v = s.views.race;
  // Cleared before anything is read: an index outside the list or a missing file then leaves an
  // empty editor, not the text of the order shown before.
  v.orderText.clear();
  v.selectedOrder = index >= 0 && index < v.orders.size() ? index : -1;
  const QString path = SelectedOrderPath(s);
  if (!path.isEmpty() && QFileInfo::exists(path)) v.orderText = ReadTextLines(path).value_or(QStringList());
}

void OrderTyped(Session& s, const QStringList& lines) {
  // The path is fixed at the moment of typing, so a later change of selection cannot send these
  // lines to another file. With no order selected the text stays in the view and nothing waits to
  // be saved.
  const QString path = SelectedOrderPath(s);
  s.views.race.orderText = lines;
  if (!path.isEmpty()) s.views.typedOrder = TypedOrder{path, lines};
}

void SaveTypedOrder(Session& s) {
  if (!s.views.typedOrder) return;
  const TypedOrder typed = *s.views.typedOrder;
  // The cut keeps the last slash: "a/b/x.ord" gives "a/b/".
  const QString folder = typed.path.left(typed.path.lastIndexOf(u'/') + 1);
  ForceFolders(folder);
  // A folder that could not be made: nothing is written, as for any order.
  // Text the server cannot read is refused with the message, not thrown: the
  // save runs before every command, and one that cannot succeed must not
  // stop them all; the editor keeps the text until the player mends it.
  try {
    if (QFileInfo(folder).isDir()) WriteCp1251TextLines(typed.path, typed.lines, FileAccess::OwnerOnly);
  } catch (const NotInCp1251& e) {
    // Dropped before the message is shown, so a save that starts while the message is open finds
    // nothing waiting and does not repeat it.
    s.views.typedOrder.reset();
    s.dialogs.Message(e.text());
    return;
  }
  s.views.typedOrder.reset();
}

void DeleteSelectedOrder(Session& s) {
  const QString path = SelectedOrderPath(s);
  if (path.isEmpty()) return;
  const QString name = s.views.race.orders[s.views.race.selectedOrder];
  if (!s.dialogs.OkCancel(QStringLiteral("Вы желаете удалить приказ  : \"") + name + QStringLiteral("\"  ?"))) return;
  // Any text waiting for this order must go too, or the next SaveTypedOrder would write the
  // deleted file anew. Cancel above leaves both the file and the text untouched.
  s.views.race.orderText.clear();
  // What was typed into it goes with it.
  if (s.views.typedOrder && s.views.typedOrder->path == path) s.views.typedOrder.reset();
  if (!QFile::remove(path)) s.dialogs.Message(QStringLiteral("Ошибка при удалении файла : \"") + path + u'"');
  SelectTurn(s, s.views.race.selectedTurn);
}

void RereadOrders(Session& s) { SelectTurn(s, s.views.race.selectedTurn); }

void OpenOrderInEditor(Session& s) {
  const QString path = SelectedOrderPath(s);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  // The lines on screen are handed over, not the path of the order.
  OpenInEditor({s.desktop, s.dialogs}, s.workspace, s.views.race.orderText);
}

void SendOrder(Session& s) {
  if (SelectedOrderPath(s).isEmpty()) return;
  const QString race = s.Race();
  // The body is the text in the view, so typed changes are sent even when they are not yet in the
  // file.
  HandOffToMailClient(s.desktop, s.dialogs, s.views.race.orderText.join(u'\n'), s.tables.games.Text(kEmailOrders),
                      MailText::Value(ExpandSubject(s.tables.games.Text(kTopicOrders), race, race)));
}

}  // namespace zunt

namespace zunt {

std::optional<QString> NewOrderFor(Session& s, const QString& game, const QString& race, int turn,
                                   OrderSkeleton skeleton) {
  const auto named = LookUp(s, game, race);
  if (!named) return std::nullopt;
  const QString folder = Workspace::SubFolder(s.workspace.RaceFolder(game, race), kOrdersFolder);
  // The turn need not be the one on screen, so its orders are counted in the folder instead of the
  // list: with two files there, existing is 2.
  const int existing = int(OrdersOfTurn(folder, race, turn, named->width).size());
  return CreateOrder(s, game, race, named->password, named->currentTurn, named->width, turn, existing, skeleton);
}

std::optional<QStringList> OrderFilesFor(Session& s, const QString& game, const QString& race,
                                         std::optional<int> turn) {
  const auto named = LookUp(s, game, race);
  if (!named) return std::nullopt;
  const QString folder = Workspace::SubFolder(s.workspace.RaceFolder(game, race), kOrdersFolder);
  // A known race without orders gives an empty list, while an unknown game or race gives nothing;
  // callers can tell the two apart.
  const QStringList names = turn ? OrdersOfTurn(folder, race, *turn, named->width)
                                 : MatchingFiles(folder + race + QStringLiteral("*.ord"), HiddenFiles::Skip);
  QStringList paths;
  for (const QString& name : names) paths << folder + name;
  return paths;
}

}  // namespace zunt
