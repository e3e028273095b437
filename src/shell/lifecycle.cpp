#include "shell/lifecycle.h"

#include <QFile>
#include <QFileInfo>

#include "app/ini_file.h"
#include "app/program_options.h"
#include "shell/damaged_store.h"
#include "shell/layout_settings.h"
#include "database/legacy_import.h"
#include "database/fields.h"
#include "commands/reports/turn_list_mending.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "commands/schedule/reminder_commands.h"

namespace zunt {
namespace {

// A failed first take-over leaves no half-filled store behind, so the next
// start tries again.
std::unique_ptr<Store> OpenStore(Session& s, Store::Check check) {
  const QString path = StoreFile(s.workspace);
  // Only the first start waits for the early look; later ones look themselves.
  const std::unique_ptr<EarlyStoreCheck> early = std::move(s.earlyStoreCheck);
  const bool takeOver = !QFileInfo::exists(path) && HasLegacyTables(s.workspace.ProgramFolder());
  std::unique_ptr<Store> store;
  try {
    store = Store::Open(path, check, early.get());
  } catch (const DamagedStore& damaged) {
    return OfferRecovery(s, damaged);
  }
  if (!takeOver) return store;
  try {
    ImportLegacyTables(*store, s.workspace.ProgramFolder());
  } catch (...) {
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QString::fromLatin1(suffix));
    throw;
  }
  return store;
}

}  // namespace

QString StoreFile(const Workspace& workspace) { return workspace.ProgramFolder() + kStoreFileName; }

void StartSession(Session& s, Store::Check check, TurnLists lists, const std::optional<QString>& onlyGame) {
  CreateProgramFolders(s.workspace);
  s.options = ReadProgramOptions(s.workspace.ProgramSettingsFile(), s.workspace.ProgramFolder());
  s.teamEmailList.clear();
  s.views.reportDialogFolder = s.workspace.ProgramSubFolder(kImportFolder);
  s.reportTurn = -1;
  s.insertAllowed = false;
  s.refreshEnabled = false;
  for (Table* t : s.tables.InOrder()) t->Close();
  s.store = OpenStore(s, check);
  // The views are shown once they are filtered to the first game and race.
  Table::WithSignalsHeld(s.tables.InOrder(), [&] {
    // What the first refresh stores (a game's turn advanced by its latest
    // report) is kept whole or not at all.
    Transaction tx(*s.store);
    // The games first: the others open already filtered to the first game,
    // instead of reading every letter of every game only to filter them next.
    if (onlyGame) s.tables.games.SetFilter({{fields::kGame, *onlyGame}});
    s.tables.games.Open(s.store.get());
    const QString firstGame = s.tables.games.Text(fields::kGame);
    for (Table* t : s.tables.InOrder()) {
      if (t == &s.tables.games) continue;
      if (t->Def().FieldIndex(fields::kGame) >= 0) t->SetFilter({{fields::kGame, firstGame}});
      t->Open(s.store.get());
    }
    s.refreshEnabled = true;
    // Before the first refresh loads a turns list.
    if (lists == TurnLists::Mend) MendPendingTurnLists(s);
    GamesAfterScroll(s);
    tx.Commit();
  });
  s.views.treaty.sortItem = QStringLiteral("Ход окончания");
  s.views.mail.sortItem = QStringLiteral("Nп/п");
  s.tablesOpened = true;
  s.Mark(kEveryChange);  // every page reads the opened workspace
  s.Changed();
}

void CloseSession(Session& s, const QList<int>& layoutSizes, const NotebookPages& pages) {
  const QString ini = s.workspace.ProgramSettingsFile();
  // After a failed start nothing this run did not load is written back.
  if (s.tablesOpened) PostPendingEdits(s);
  SaveReminders(s);
  IniBatch batch(ini);
  WriteProgramOptions(ini, s.options);
  WriteLayout(ini, layoutSizes);
  if (s.tablesOpened) WriteLastView(ini, CurrentView(s, pages));
  WriteExitRecord(ini, s.locale.DateTimeText(s.clock.Now()));
  batch.Commit();
}

}  // namespace zunt
