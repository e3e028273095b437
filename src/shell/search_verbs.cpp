// The verb of the full-text search: reads the store beside a running window;
// what the index lacks (the rows verbs left, an index to be filled anew) it
// has taken in first under the workspace's lock, when that is free.
#include "shell/console.h"
#include "shell/reading_session.h"
#include "shell/search_catch_up.h"
#include "shell/verbs.h"
#include "commands/correspondence/record_values.h"
#include "commands/games/games.h"
#include "commands/search/search_commands.h"
#include "commands/session/session.h"
#include "database/search_index.h"

#include <QSqlQuery>

namespace zunt::verbs {
namespace {

const QString kGameFlag = QStringLiteral("--game");
const QString kKindFlag = QStringLiteral("--kind");
const QString kAllFlag = QStringLiteral("--all");

QString HitLine(const SearchHit& hit) {
  return QStringList{hit.game, hit.races, SearchKindName(hit.kind), hit.turn ? QString::number(*hit.turn) : QString(),
                     DateOrEmpty(hit.date), BracketedSnippet(hit.snippet).replace(u'\t', u' ')}
      .join(u'\t');
}

bool GameExists(const Session& s, const QString& game) {
  QSqlQuery q = s.OpenStore().Run(QStringLiteral("SELECT 1 FROM main.\"games\" WHERE \"GAME\" = ?"), {game});
  return q.next();
}

}  // namespace

int Search(const VerbCall& call, const Workspace& workspace, Console& c) {
  SearchFilter filter;
  filter.game = call.Value(kGameFlag);
  if (call.Has(kKindFlag)) {
    const auto kinds = SearchKindsNamed(call.Value(kKindFlag));
    if (!kinds)
      throw WrongCommand{QStringLiteral("Неизвестный вид записей : %1 (%2)")
                             .arg(call.Value(kKindFlag), SearchKindWords().join(QStringLiteral(", ")))};
    filter.kinds = *kinds;
  }
  ReadingSession r(workspace, c);
  // Its read-only connection sees what the index took in at its next read.
  const Store& store = r.session->OpenStore();
  if (!search_index::IsFilled(store) || search_index::HasPending(store)) IndexUnderTheLock(r);
  if (!filter.game.isEmpty() && !GameExists(*r.session, filter.game)) {
    r.dialogs.Message(UnknownGameText(filter.game));
    return 1;
  }
  const auto result =
      zunt::Search(*r.session, call.arguments.join(u' '), filter, call.Has(kAllFlag) ? -1 : kSearchHitsShown);
  if (!result) return 1;
  for (const SearchHit& hit : result->hits) c.Out(HitLine(hit));
  if (result->found > result->hits.size())
    r.dialogs.Message(MoreFoundText(*result) + QStringLiteral(" (все: %1)").arg(kAllFlag));
  return result->hits.isEmpty() ? 1 : 0;
}

}  // namespace zunt::verbs
