/*
 * Runs two operations on the whole database: rebuilding and packing it, and emptying it. Both hand
 * their work to WithTablesClosed, which closes the tables, runs the work, reopens them in the
 * caller's order and refreshes the views. Packing reports each failure in a box and carries on,
 * while emptying does its work in one transaction.
 */
#include "commands/games/maintenance.h"

#include <QFileInfo>
#include <optional>

#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "database/search_index.h"

namespace zunt {
namespace {

void CloseAll(Session& s) {
  for (Table* t : s.tables.InOrder()) t->Close();
}

void OpenInOrder(Session& s, const QList<Table*>& order) {
  for (Table* t : order) t->Open(&s.OpenStore());
}

// The text is put together as the caller's wording, the code, an arrow, the message and the file,
// so the wording must end with its own separator.
void ReportFailure(Session& s, const QString& what, const Store::Failure& f, const QString& file) {
  s.dialogs.Sound(Dialogs::Beep::Error);
  s.dialogs.ErrorBox(what + QString::number(f.code) + QStringLiteral(" -> ") + f.message +
                     QStringLiteral("  для : ") + file);
}

// Runs the body with the tables closed, then reopens them in the order
// given and refreshes, whatever happened inside.
template <typename Body>
void WithTablesClosed(Session& s, const QList<Table*>& reopenOrder, Body body) {
  s.OpenStore();  // tables that never opened are not closed and reopened
  // Refreshing stays off while the tables are closed, because ProcessEvents below can let other
  // handlers run in that time.
  s.refreshEnabled = false;
  CloseAll(s);
  s.dialogs.ProcessEvents();
  try {
    body();
  } catch (...) {
    // The same steps as after a normal end, then the error goes on to the caller. Refreshing must
    // be on again before RefreshGame is called.
    s.refreshEnabled = true;
    OpenInOrder(s, reopenOrder);
    RefreshGame(s);
    throw;
  }
  s.refreshEnabled = true;
  OpenInOrder(s, reopenOrder);
  RefreshGame(s);
}

}  // namespace

void PackAndReindex(Session& s) {
  Tables& t = s.tables;
  // Only the file name, without its folder, is kept for the failure messages.
  const QString file = QFileInfo(s.OpenStore().Path()).fileName();
  WithTablesClosed(s, {&t.games, &t.races, &t.treaties, &t.mails, &t.wall, &t.options, &t.catalogue, &t.roster, &t.team},
                   [&] {
                     for (Table* table : t.InOrder()) {
                       // Try hands a failure back as a value, so one table whose indexes cannot be
                       // rebuilt does not keep the rest from their turn.
                       if (const auto f = s.store->Try(QStringLiteral("REINDEX \"%1\"").arg(table->Name())))
                         ReportFailure(s, QStringLiteral("Ошибка реген.индекс.: "), *f,
                                       file + QStringLiteral(" (") + table->Def().oldFile + u')');
                       s.dialogs.ProcessEvents();
                     }
                     // VACUUM runs only outside a transaction: what the
                     // command did before is committed first.
                     std::optional<Store::Failure> packing;
                     // The result is carried out of the lambda, so the error box opens after
                     // OutsideTransaction has returned and not in the middle of it.
                     s.store->OutsideTransaction([&] { packing = s.store->Try(QStringLiteral("VACUUM")); });
                     if (packing) ReportFailure(s, QStringLiteral("Ошибка упаковки : "), *packing, file);
                     // VACUUM may give the records new rowids, which the search index names.
                     search_index::MarkForRebuild(*s.store);
                     // SQLite answers with the single row "ok" when it finds nothing wrong,
                     // otherwise with one row for each problem. Those rows are joined with "; "
                     // into one message.
                     const QStringList check = s.store->Column(QStringLiteral("PRAGMA integrity_check"));
                     if (check != QStringList{QStringLiteral("ok")})
                       ReportFailure(s, QStringLiteral("Ошибка проверки базы данных : "),
                                     {11, check.join(QStringLiteral("; "))}, file);
                     s.dialogs.Sound(Dialogs::Beep::Default);
                     s.dialogs.Message(QStringLiteral("Готово !"));
                   });
}

void DeleteEverything(Session& s) {
  s.OpenStore();
  s.refreshEnabled = true;
  s.dialogs.Sound(Dialogs::Beep::Default);
  if (!s.dialogs.OkCancel(QStringLiteral("Вы желаете удалить ВСЕ из Базы Данных ?")) ||
      !s.dialogs.OkCancel(QStringLiteral("Последний раз спрашиваю. Удалить ВСЕ ?"), Dialogs::Kind::Warning))
    return;
  Tables& t = s.tables;
  WithTablesClosed(s, {&t.games, &t.races, &t.treaties, &t.mails, &t.wall, &t.team, &t.roster, &t.options, &t.catalogue},
                   [&] {
                     // Commit is reached only after every listed table has been emptied, and the
                     // closing message only after Commit. The catalogue is in the reopening list
                     // above but not in this one.
                     Transaction tx(*s.store);
                     for (Table* table : {&t.games, &t.races, &t.treaties, &t.mails, &t.wall, &t.team, &t.roster, &t.options})
                       Table::EmptyTable(*s.store, table->Def());
                     tx.Commit();
                     s.dialogs.Sound(Dialogs::Beep::Default);
                     s.dialogs.Message(QStringLiteral("Готово ! Но все каталоги с играми удалите самостоятельно !"));
                   });
}

}  // namespace zunt
