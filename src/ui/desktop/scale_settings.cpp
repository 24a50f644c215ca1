// Reads the scale factor variables as Qt would, and rewrites them so that Qt gets only what it
// draws well.
#include "scale_settings.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace jikaban::ui {
namespace {

// Read as Qt reads it (surrounding spaces allowed); nothing when it is no usable factor.
std::optional<double> ReadFactor(std::string_view text) {
    bool ok = false;
    const double factor =
        QByteArray(text.data(), static_cast<qsizetype>(text.size())).toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor < kLeastScaleFactor ||
        factor > kGreatestScaleFactor) {
        return std::nullopt;
    }
    return factor;
}

bool IsBlank(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size())).trimmed().isEmpty();
}

std::string Range() {
    return QByteArray::number(kLeastScaleFactor).toStdString() + " to " +
           QByteArray::number(kGreatestScaleFactor).toStdString();
}

std::string Ignored(std::string_view what) {
    return "jikaban: " + std::string(what) + " is not a usable scale factor (a number from " +
           Range() + "), so it is ignored";
}

// A factor usable alone that takes the scale out of range with the ones before it.
std::string IgnoredWith(std::string_view what, std::string_view with, double scale) {
    return "jikaban: " + std::string(what) + " is not a usable scale factor with " +
           std::string(with) + " (together they scale the game by " +
           QByteArray::number(scale).toStdString() + ", not from " + Range() +
           "), so it is ignored";
}

}  // namespace

double ScaleSettings::On(std::string_view screenName, int screenPosition) const {
    for (const ScreenFactor& s : screens) {
        if (s.name.empty() ? s.position == screenPosition : s.name == screenName) {
            return global * s.factor;
        }
    }
    return global;
}

double ScaleSettings::On(const QScreen* screen) const {
    if (screen == nullptr) {
        return global;
    }
    return On(screen->name().toStdString(),
              static_cast<int>(QGuiApplication::screens().indexOf(screen)));
}

TakenScale TakeScale(std::optional<std::string_view> scaleFactor,
                     std::optional<std::string_view> screenScaleFactors,
                     std::optional<std::string_view> fontDpi) {
    TakenScale taken;
    ScaleSettings& s = taken.settings;
    // What Qt scales by so far, and the settings that make it up, for a warning.
    double qtScale = 1.0;
    std::string qtSettings;
    if (fontDpi) {
        // Read as Qt reads it; what is no whole number Qt ignores by itself.
        bool ok = false;
        const int dpi =
            QByteArray(fontDpi->data(), static_cast<qsizetype>(fontDpi->size())).toInt(&ok, 0);
        if (ok && dpi > kBaseDpi * kGreatestScaleFactor) {
            s.warnings.push_back("jikaban: QT_FONT_DPI=" + std::string(*fontDpi) +
                                 " is not a usable font resolution (a whole number up to " +
                                 QByteArray::number(kBaseDpi * kGreatestScaleFactor).toStdString() +
                                 "), so it is ignored");
        } else {
            taken.fontDpi = std::string(*fontDpi);
            if (ok && dpi > kBaseDpi) {
                qtScale = dpi / kBaseDpi;
                qtSettings = "QT_FONT_DPI=" + std::string(*fontDpi);
            }
        }
    }
    // An empty value sets nothing, for Qt as for the game.
    if (scaleFactor && !IsBlank(*scaleFactor)) {
        const std::string setting = "QT_SCALE_FACTOR=" + std::string(*scaleFactor);
        if (const std::optional<double> f = ReadFactor(*scaleFactor)) {
            if (*f < 1.0) {
                s.global = *f;
            } else if (qtScale * *f > kGreatestScaleFactor) {
                s.warnings.push_back(IgnoredWith(setting, qtSettings, qtScale * *f));
            } else {
                taken.scaleFactor = std::string(*scaleFactor);
                qtScale *= *f;
                qtSettings += qtSettings.empty() ? setting : " and " + setting;
            }
        } else {
            s.warnings.push_back(Ignored(setting));
        }
    }
    if (!screenScaleFactors) {
        return taken;
    }
    // Either "1.5;2" by position or "name=1.5;other=2". Qt drops an entry it cannot read, so
    // the ones after it move up a screen; an entry ignored here keeps its place, at one.
    std::string kept;
    int position = 0;
    const std::string_view all = *screenScaleFactors;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find(';', start), all.size());
        const std::string_view entry = all.substr(start, end - start);
        start = end + 1;
        if (IsBlank(entry)) {
            continue;  // Qt skips it without counting a screen
        }
        const size_t eq = entry.rfind('=');
        const std::string name(eq == std::string_view::npos ? std::string_view()
                                                            : entry.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? entry : entry.substr(eq + 1);
        std::optional<double> f = ReadFactor(value);
        const std::string setting = std::string(value) + " in QT_SCREEN_SCALE_FACTORS";
        if (!f) {
            s.warnings.push_back(Ignored(setting));
        } else if (*f < 1.0 && s.global * *f < kLeastScaleFactor) {
            s.warnings.push_back(IgnoredWith(
                setting, "QT_SCALE_FACTOR=" + std::string(*scaleFactor), s.global * *f));
            f.reset();
        } else if (*f >= 1.0 && qtScale * *f > kGreatestScaleFactor) {
            s.warnings.push_back(IgnoredWith(setting, qtSettings, qtScale * *f));
            f.reset();
        } else if (*f < 1.0) {
            s.screens.push_back({name, position, *f});
        }
        const std::string qtValue = f && *f >= 1.0 ? std::string(value) : std::string("1");
        kept += (kept.empty() ? "" : ";") + (name.empty() ? qtValue : name + "=" + qtValue);
        ++position;
    }
    if (!kept.empty()) {
        taken.screenScaleFactors = kept;
    }
    return taken;
}

ScaleSettings TakeScaleSettings() {
    const auto read = [](const char* name) -> std::optional<std::string> {
        if (!qEnvironmentVariableIsSet(name)) {
            return std::nullopt;
        }
        return qgetenv(name).toStdString();
    };
    const std::optional<std::string> factor = read("QT_SCALE_FACTOR");
    const std::optional<std::string> screens = read("QT_SCREEN_SCALE_FACTORS");
    const std::optional<std::string> dpi = read("QT_FONT_DPI");
    TakenScale taken = TakeScale(factor, screens, dpi);
    const auto write = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            qputenv(name, QByteArray::fromStdString(*value));
        } else {
            qunsetenv(name);
        }
    };
    if (factor) {
        write("QT_SCALE_FACTOR", taken.scaleFactor);
    }
    if (screens) {
        write("QT_SCREEN_SCALE_FACTORS", taken.screenScaleFactors);
    }
    if (dpi) {
        write("QT_FONT_DPI", taken.fontDpi);
    }
    return std::move(taken.settings);
}

}  // namespace jikaban::ui
