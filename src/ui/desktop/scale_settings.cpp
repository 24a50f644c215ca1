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

std::string Ignored(std::string_view what) {
    return "jikaban: " + std::string(what) + " is not a usable scale factor (a number from " +
           QByteArray::number(kLeastScaleFactor).toStdString() + " to " +
           QByteArray::number(kGreatestScaleFactor).toStdString() + "), so it is ignored";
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
                     std::optional<std::string_view> screenScaleFactors) {
    TakenScale taken;
    ScaleSettings& s = taken.settings;
    // An empty value sets nothing, for Qt as for the game.
    if (scaleFactor && !IsBlank(*scaleFactor)) {
        if (const std::optional<double> f = ReadFactor(*scaleFactor)) {
            if (*f < 1.0) {
                s.global = *f;
            } else {
                taken.scaleFactor = std::string(*scaleFactor);
            }
        } else {
            s.warnings.push_back(Ignored("QT_SCALE_FACTOR=" + std::string(*scaleFactor)));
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
        const std::optional<double> f = ReadFactor(value);
        if (!f) {
            s.warnings.push_back(Ignored(std::string(value) + " in QT_SCREEN_SCALE_FACTORS"));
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
    TakenScale taken = TakeScale(factor, screens);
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
    return std::move(taken.settings);
}

}  // namespace jikaban::ui
