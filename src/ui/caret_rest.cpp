// Resting the text boxes' caret after a while without input, and waking it on the next one.
#include "caret_rest.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <algorithm>

namespace jikaban::ui {

namespace {

int timeoutMs = CaretRest::kDefaultTimeoutMs;

}  // namespace

void CaretRest::SetTimeout(int ms) {
    timeoutMs = std::max(ms, 0);
}

int CaretRest::Timeout() {
    return timeoutMs;
}

CaretRest::CaretRest(QObject* parent) : QObject(parent), timer_(this) {
    timer_.setObjectName(QStringLiteral("caretRest"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Rest(); });
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            [this](int ms) { FlashTimeChanged(ms); });
}

void CaretRest::Watch(QLineEdit& box) {
    box.installEventFilter(this);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            Wake();
            break;
        case QEvent::FocusOut:
            // Without the keyboard a box draws no caret; the box that takes it next wakes it.
            timer_.stop();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::Wake() {
    if (resting_) {
        resting_ = false;
        SetFlashTime(flashTime_);
    }
    timer_.start(timeoutMs);
}

void CaretRest::Rest() {
    flashTime_ = QApplication::cursorFlashTime();
    resting_ = true;
    // The boxes follow the change at once, the caret left shown.
    SetFlashTime(0);
}

void CaretRest::SetFlashTime(int ms) {
    setting_ = true;
    QApplication::setCursorFlashTime(ms);
    setting_ = false;
}

void CaretRest::FlashTimeChanged(int ms) {
    if (resting_ && !setting_) {
        flashTime_ = ms;
        if (ms != 0) {
            SetFlashTime(0);
        }
    }
}

}  // namespace jikaban::ui
