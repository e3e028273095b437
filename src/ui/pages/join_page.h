#pragma once
// The game page "JoinReports": the races whose reports are joined.
#include <QStringList>
#include <optional>

#include "ui/pages/page.h"

class QListWidget;

namespace zunt {

class JoinPage : public Page {
 public:
  explicit JoinPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override;

 private:
  QListWidget* list_;
  std::optional<QStringList> shown_;
};

}  // namespace zunt
