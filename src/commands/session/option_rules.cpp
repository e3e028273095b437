// The rules of OptGame.DBF, whose option names come from the catalogue.
#include "database/fields.h"
#include "commands/session/session.h"
#include "commands/session/table_rules.h"

namespace zunt {

void InstallOptionRules(Session& s) {
  using namespace fields;
  Table& o = s.tables.options;
  o.onNewRecord = [&s](Table& t) {
    t.SetValue(kGame, s.Game());
    t.SetValue(kYes, true);
  };
  o.beforePost = [&s](Table& t) {
    t.SetValue(kNameOption, QStringLiteral("???"));
    const int code = t.Integer(kCodeOption);
    Table& catalogue = s.tables.catalogue;
    if (code > 0 && catalogue.IsOpen() && catalogue.FindKey(code))
      t.SetValue(kNameOption, catalogue.Text(kNameOption));
  };
}

}  // namespace zunt
