// Colours, fonts and contrast for the front end.
#include "appearance.h"

#include <QApplication>
#include <QString>
#include <cmath>

namespace jikaban::ui {

void InstallFontSubstitution(std::string_view family) {
    if (family.empty()) {
        return;
    }
    const QString substitute =
        QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    QFont::insertSubstitution(
        QString::fromUtf8(layout::kDesignFamily.data(),
                          static_cast<qsizetype>(layout::kDesignFamily.size())),
        substitute);
    // The toolkit's default font too (the arrow buttons, the help): left to fontconfig, a
    // configuration without the designed family could give it a brush face.
    QFont font = QApplication::font();
    font.setFamily(substitute);
    QApplication::setFont(font);
}

QColor ToQColor(Colour c) {
    if (IsSystemColour(c)) {
        switch (c) {
            case SystemColour::Window:
                return QColor(255, 255, 255);
            case SystemColour::WindowText:
            case SystemColour::ButtonText:
                return QColor(0, 0, 0);
            case SystemColour::ButtonFace:
                return QColor(240, 240, 240);
            default:
                return QColor(192, 192, 192);
        }
    }
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QFont DesignFont(const layout::Font& f, double scale) {
    QFont font = f.IsDefault() ? QApplication::font() : QFont();
    // Outlines as drawn, without hinting: captions keep their proportions at every scale (the
    // fitting of one-line captions relies on it), and a glyph is rendered at a third of the cost.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (f.IsDefault()) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(12 * scale))));
        return font;
    }
    font.setFamily(QString::fromUtf8(layout::kDesignFamily.data(),
                                     static_cast<qsizetype>(layout::kDesignFamily.size())));
    // Points at 96 dpi: 11.25 pt is 15 px.
    const double px = f.centipoints / 100.0 * 96.0 / 72.0 * scale;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

namespace {
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor InkOn(const QColor& background) {
    const QColor black(0, 0, 0), white(255, 255, 255);
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

}  // namespace jikaban::ui
