#pragma once
// The main window: the page "Игра" (games and races with their notebooks),
// the page "Общее", the main menu and the status bar. It shows the title and
// the order warning; each page shows its own part of the state.
#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class QTimer;

namespace zunt {

class EarlyStoreCheck;
class ImportBuffer;
class ComingTurnsDialog;
class GameNotebook;
class RaceNotebook;
class SearchNavigator;
class ImportDialog;
class PanelSizes;
class Session;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Creating the window opens the session (folders, settings, tables, the
  // first game); a failure is shown and the window stays empty.
  explicit MainWindow(Session& session, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The nine panel sizes in the order of "PROPERTY_PRG", as they would be saved.
  QList<int> LayoutSizes() const;

 Q_SIGNALS:
  // The start-up work of the first clock tick is done and the panels have
  // their sizes in the settled window.
  void StartUpDone();
  // The background check of the store has ended and what it found was told.
  void StoreChecked();

 public Q_SLOTS:
  // Shows the window maximised and loads the reminders; the first clock
  // tick does it if nothing did before (the clock then goes on as usual).
  void FinishStartUp();
  // The clock's tick: the status-bar clock, and at a change of minute the
  // due reminders and the turn notices.
  void Tick();
  // Files opened with the program: copied into "!!Import" and imported as
  // the menu's import does.
  void ImportOpenedFiles(const QStringList& files);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Show();
  void ShowClock();
  void BuildMenus();
  QWidget* BuildGamePage();
  void BuildStatusBar();
  void RestoreLayout();
  // Start-up: back where the player was when the window last closed.
  void ReturnToLastView();
  // The sizes saved, or the first-start layout when none are.
  void WantLayout();
  // StartUpDone, once: the window is shown with its panels laid out.
  void AnnounceStartUp();
  ImportDialog& ImportBox();
  // The check of the store a start after a clean end leaves for later, on a
  // thread of its own, and its end.
  void CheckStoreInBackground();
  void StoreCheckEnded();

  Session& s_;
  std::unique_ptr<ImportBuffer> importBuffer_;
  ImportDialog* importDialog_ = nullptr;
  ComingTurnsDialog* comingTurns_ = nullptr;
  PanelSizes* panels_ = nullptr;
  bool firstTick_ = true;
  bool startUpAnnounced_ = false;
  QTimer* clock_ = nullptr;
  QTimer* settle_ = nullptr;
  QTimer* storeCheckTimer_ = nullptr;
  std::unique_ptr<EarlyStoreCheck> storeCheck_;
  QTabWidget* mainNotebook_ = nullptr;
  GameNotebook* gameNotebook_ = nullptr;
  RaceNotebook* raceNotebook_ = nullptr;
  SearchNavigator* search_ = nullptr;  // made at the first search
  QLabel* warning_ = nullptr;
  QLabel* clockLabel_ = nullptr;
};

}  // namespace zunt
