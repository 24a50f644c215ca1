// Qt's Japanese translations installed into the running application.
#include "qt_japanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace jikaban::ui {

bool InstallQtJapanese() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    translator->setParent(QCoreApplication::instance());  // the application owns it from now on
    return QCoreApplication::installTranslator(translator.release());
}

}  // namespace jikaban::ui
