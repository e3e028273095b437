#pragma once
// The main window: the games and races of the page "Игра", the page
// "Общее", menus and status bar. Widgets show the session's state and call
// its commands.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QSpinBox;
class QRadioButton;

namespace zunt {

class ImportBuffer;
class ImportDialog;
class Session;
class TableGrid;
class BoundMemo;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Creating the window opens the session (folders, settings, tables, the
  // first game); a failure is shown and the window stays empty.
  explicit MainWindow(Session& session, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The nine panel sizes in the order of "PROPERTY_PRG".
  QList<int> LayoutSizes() const;
  void ApplyLayoutSizes(const QList<int>& sizes);
  // The deferred start-up work of the first clock tick.
  void FirstTick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Runs a command through the session and shows the state afterwards.
  bool Run(const std::function<void()>& body, bool postFirst = true);
  void ShowState();
  void ShowClock();

  void BuildMenus();
  QWidget* BuildGamePage();
  QWidget* BuildGamesBox();
  QTabWidget* BuildGameNotebook();
  QWidget* BuildSettingsPage();
  QWidget* BuildNotesPage();
  QWidget* BuildTreatyPage();
  QWidget* BuildRacesBox();
  QTabWidget* BuildRaceNotebook();
  QWidget* BuildRaceGamePage();
  QWidget* BuildMailPage();
  QWidget* BuildGeneralPage();
  void BuildStatusBar();
  void ShowAbout();
  void RestoreLayout();

  Session& s_;
  std::unique_ptr<ImportBuffer> importBuffer_;
  ImportDialog* importDialog_ = nullptr;
  bool firstTick_ = true;
  QTimer* clock_ = nullptr;

  QTabWidget* mainNotebook_ = nullptr;
  QTabWidget* gameNotebook_ = nullptr;
  QTabWidget* raceNotebook_ = nullptr;
  int gamePage_ = 1;

  TableGrid* gamesGrid_ = nullptr;
  TableGrid* racesGrid_ = nullptr;
  TableGrid* mailGrid_ = nullptr;
  QLabel* yourRaceLabel_ = nullptr;
  QLineEdit* search_ = nullptr;
  QWidget* searchPanel_ = nullptr;
  QGroupBox* raceInfoBox_ = nullptr;
  QGroupBox* raceLetterBox_ = nullptr;
  QGroupBox* reportsBox_ = nullptr;
  QListWidget* reports_ = nullptr;
  QListWidget* turns_ = nullptr;
  QListWidget* orders_ = nullptr;
  QPlainTextEdit* orderText_ = nullptr;
  QListWidget* joinList_ = nullptr;
  QListWidget* notesList_ = nullptr;
  QLabel* notesFolder_ = nullptr;
  QCheckBox* generalNotes_ = nullptr;
  QCheckBox* treatyFilter_ = nullptr;
  QCheckBox* mailFilter_ = nullptr;
  QComboBox* mailSort_ = nullptr;
  QComboBox* treatySort_ = nullptr;
  QLabel* warning_ = nullptr;
  QLabel* clockLabel_ = nullptr;
  QAction* revealPasswords_ = nullptr;

  QLineEdit* clientPath_ = nullptr;
  QLineEdit* analyserPath_ = nullptr;
  QCheckBox* clientFollows_ = nullptr;
  QCheckBox* analyserFollows_ = nullptr;
  QCheckBox* analyserSaves_ = nullptr;
  QCheckBox* bigGames_ = nullptr;
  QSpinBox* ageing_ = nullptr;
  QRadioButton* arj_ = nullptr;
  QRadioButton* rar_ = nullptr;
  QRadioButton* zip_ = nullptr;

  // The splitters behind the nine panel sizes, in their order, and whether
  // the size is that of the splitter's first pane.
  struct SizedSplitter {
    QSplitter* splitter = nullptr;
    bool firstPane = true;
  };
  QList<SizedSplitter> sized_;
};

}  // namespace zunt
