#pragma once
// The nine panel sizes of "PROPERTY_PRG". Each is the size of one pane of a
// splitter. The sizes read at start are applied once the window has its
// final (maximised) size; a splitter on a page not shown yet gets its size
// when the page is first shown. The kept pane does not stretch, so resizing
// the window leaves it as the player set it. With no sizes saved (a first
// start, or after the reset), a panel with a first-start share gets that
// share of its splitter, so the editors have room on today's screens.
#include <QList>
#include <QObject>

class QSplitter;

namespace zunt {

class PanelSizes : public QObject {
 public:
  struct Panel {
    QSplitter* splitter;
    int pane;  // 0 or 1: the pane whose size is kept
    // With no sizes saved: the part of the splitter the pane gets (0 < share
    // < 1); 0 for the size given as the default.
    double firstStartShare = 0;
  };
  PanelSizes(QList<Panel> panels, QObject* parent);

  // The sizes to show, in the order of the settings keys.
  void SetWanted(const QList<int>& sizes);
  // No sizes saved: the shares where panels have one, else these defaults.
  void SetFirstStart(const QList<int>& defaults);
  // Applies the wanted sizes to every splitter shown now; the others follow
  // when they are first shown.
  void Apply();
  // What to save: the size shown where a splitter has been laid out with its
  // size, else the size read (a page never opened keeps its size; one with a
  // share, its share of the room its page has, at least the default).
  QList<int> Current() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Kept {
    Panel panel;
    int wanted = 0;
    double share = 0;  // while > 0, the size follows the splitter's room
    bool applied = false;
  };
  void ApplyOne(Kept& kept);
  int Shown(const Kept& kept) const;
  int Estimated(const Kept& kept) const;
  QList<Kept> kept_;
  bool applying_ = false;  // Apply has run: later shown splitters take their sizes
};

}  // namespace zunt
