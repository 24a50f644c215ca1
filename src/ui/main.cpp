// Starts 字花盤: builds the window in its designed state, raises Load, shows it and runs.
#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

#include "appearance.h"
#include "desktop_beeper.h"
#include "font_setup.h"
#include "form_view.h"
#include "play/handlers.h"
#include "window/form.h"
#include "window_placement.h"

int main(int argc, char* argv[]) {
    // Before Qt's font database is built: it then lists the game's font, not every font. Without
    // that font another Japanese Gothic stands in, and the player is told which package is missing.
    const jikaban::ui::GameFont font = jikaban::ui::SetUpGameFont();
    if (!font.warning.empty()) {
        std::fprintf(stderr, "%s\n", font.warning.c_str());
    }
    const double scale = jikaban::ui::TakeScaleFactorBelowOne();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(JIKABAN_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(JIKABAN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("jikaban"));
    // One look on every desktop, and a style that honours the designed button colour.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    jikaban::ui::InstallFontSubstitution(font.family);

    jikaban::ui::DesktopBeeper beeper;
    jikaban::Form1 form;
    form.SetBeeper(&beeper);
    jikaban::play::Connect(form);
    jikaban::ui::FormView view(form);
    form.RaiseLoad();
    jikaban::ui::PlaceOnScreen(view, scale);
    view.show();
    return QApplication::exec();
}
