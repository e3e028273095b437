/*
 * Turns a damaged store into an opened one, if the player agrees. The question goes through the
 * session's dialogs, and a refusal leaves as a StoreError before anything touches the file.
 */
#include "shell/damaged_store.h"

#include "commands/session/session.h"
#include "database/store.h"
#include "database/store_recovery.h"

namespace zunt {

std::unique_ptr<Store> OfferRecovery(Session& s, const DamagedStore& damaged) {
  const QString& path = damaged.Path();
  if (!s.dialogs.YesNo(damaged.text() + QStringLiteral("\n\nСохранить копию поврежденного файла и восстановить "
                                                       "из него все, что удастся ?"),
                       Dialogs::Kind::Warning))
    throw StoreError(damaged.text() + QStringLiteral("\nФайл оставлен как есть, база данных не открыта. При запуске "
                                                     "программа предложит сохранить его копию и восстановить из "
                                                     "него все, что удастся."));
  // Recovery has to finish before the open, which uses the same path. The message comes last, so
  // success is reported only for a store that did open.
  const StoreRecovery recovery = RecoverStore(path, s.clock.Now());
  std::unique_ptr<Store> store = Store::Open(path);
  s.dialogs.Message(QStringLiteral("База данных \"%1\" восстановлена (%2) : записей в ней %3.\n"
                                   "Поврежденный файл сохранен как \"%4\".")
                        .arg(path, recovery.how)
                        .arg(recovery.records)
                        .arg(recovery.keptCopy));
  return store;
}

}  // namespace zunt
