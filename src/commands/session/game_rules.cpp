// The rules of games.DBF.
#include <QSqlQuery>

#include "app/folder_names.h"
#include "app/text_routines.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "commands/session/table_rules.h"
#include "schedule/date_checks.h"

namespace zunt {
namespace {

using namespace fields;

QString GameExistsText(const QString& game) {
  return QStringLiteral("Игра с именем \"%1\" уже есть в списке. Выберите другое имя.").arg(game);
}

// The turn time as hh:mm (12.30 becomes 12:30). A time typed in another
// form (9:30) is refused, so the turn warnings never miss a game; one
// stored so before is kept until it is typed anew.
QString NormalTurnTime(const Table& t) {
  QString time = t.Text(kTimeTurn);
  if (NormalizeTimeText(time) || IsBlank(time) || time == t.StoredValue(kTimeTurn).toString()) return time;
  throw MyInvalid(QStringLiteral("Неверное время : \"%1\" (поле \"%2\"). Время пишется так : 09:30")
                      .arg(time, t.Def().Field(kTimeTurn).caption));
}

}  // namespace

void InstallGameRules(Session& s) {
  Table& g = s.tables.games;
  g.beforeInsert = [&s](Table&) {
    if (!s.insertAllowed) throw MyInvalid(QStringLiteral("Для ввода новой партии - выберите соотв. пункт меню"));
  };
  g.onNewRecord = [&s](Table& t) {
    t.SetValue(kEmailOrders, s.options.serverEmail);
    t.SetValue(kEmailMail, s.options.serverEmail);
    t.SetValue(kTopicOrders, QStringLiteral("Galaxy PLUS"));
    t.SetValue(kTopicMail, QStringLiteral("Galaxy PLUS"));
    t.SetValue(kCharInto, 2);
  };
  g.beforePost = [&s](Table& t) {
    const QString name = TrimCopy(t.Text(kGame));
    if (t.GetState() == Table::State::Insert) {
      // Records of every table are linked by the game's name, and the name
      // becomes the game's folder.
      CheckedGameName(name);
      QSqlQuery same =
          s.OpenStore().Run(QStringLiteral("SELECT COUNT(*) FROM games WHERE GAMEINDEX = ?"), {UpperCopy(name)});
      if (same.next() && same.value(0).toInt() > 0) throw MyInvalid(GameExistsText(name));
    }
    t.SetValue(kGame, name);
    t.SetValue(kGameIndex, UpperCopy(name));
    t.SetValue(kTimeTurn, NormalTurnTime(t));
  };
  g.afterScroll = [&s](Table&) { GamesAfterScroll(s); };
  g.beforeDelete = [&s](Table&) { GamesBeforeDelete(s); };
  g.afterDelete = [&s](Table&) { GamesAfterDelete(s); };
}

}  // namespace zunt
