// How model values look on screen: colours, the designed fonts at a given scale, ink contrast.
#pragma once

#include <QColor>
#include <QFont>
#include <string_view>

#include "window/colour.h"
#include "window/layout.h"

namespace jikaban::ui {

// The family the design names is not on Linux; IPAPGothic has its metrics.
inline constexpr const char* kSubstituteFamily = "IPAPGothic";

// Makes the designed family, and the toolkit's default font, resolve to its substitute (or to
// another family standing in for it); call once before any widget exists. An empty family leaves
// the choice to the toolkit.
void InstallFontSubstitution(std::string_view family = kSubstituteFamily);

// A stored colour as pixels; system-colour references resolve to the classic desktop scheme.
QColor ToQColor(Colour c);

// The designed font at a scale (1.0 is the designed 96-dpi size).
QFont DesignFont(const layout::Font& f, double scale);

// WCAG 2 contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on the background.
QColor InkOn(const QColor& background);

}  // namespace jikaban::ui
