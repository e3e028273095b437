#pragma once

class QCoreApplication;

namespace zunt {

// Qt's own texts (standard buttons, the file dialog, context menus) in
// Russian, as the rest of the program; false when the translations are not
// installed.
bool LoadQtTranslations(QCoreApplication& app);

}  // namespace zunt
