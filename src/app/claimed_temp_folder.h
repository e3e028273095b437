#pragma once
// A temporary folder that says while it is in use: its maker holds a lock on
// the folder itself, which the system lets go when the maker ends, however
// it ends. A run killed midway leaves its folder unlocked, and the next run
// that makes one of that kind beside it removes it.
#include <QString>
#include <QTemporaryDir>

namespace zunt {

class ClaimedTempFolder {
 public:
  // Makes "<parent>/<prefix>XXXXXX" (for this user alone) and, first,
  // removes the left folders of that prefix there.
  ClaimedTempFolder(const QString& parent, const QString& prefix);
  ~ClaimedTempFolder();
  ClaimedTempFolder(const ClaimedTempFolder&) = delete;
  ClaimedTempFolder& operator=(const ClaimedTempFolder&) = delete;

  bool isValid() const { return folder_.isValid() && lock_ >= 0; }
  QString errorString() const;
  QString path() const { return folder_.path(); }
  QString filePath(const QString& name) const { return folder_.filePath(name); }
  // Kept (renamed into place, say) rather than removed at the end.
  void setAutoRemove(bool remove) { folder_.setAutoRemove(remove); }

 private:
  QTemporaryDir folder_;
  int lock_ = -1;
  int lockError_ = 0;
};

// Removes "<parent>/<prefix>XXXXXX" folders of this user that nobody holds,
// but none changed in the last few seconds: between its making and its lock
// a folder is not yet held. Returns how many went.
int RemoveLeftTempFolders(const QString& parent, const QString& prefix);

}  // namespace zunt
