// Drawing the pause's veil, lighter than the tenth miss's, and catching the input that lifts it.
#include "pause_veil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "appearance.h"

namespace jikaban::ui {
namespace {

// Keys that come and go with other keys or with the desktop's own shortcuts (Alt+Tab): pressing
// one alone is not coming back to the game.
bool IsModifier(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

PauseVeil::PauseVeil(QWidget& view, std::function<void()> resume)
    : QWidget(&view), view_(view), resume_(std::move(resume)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // A click on the veil only lifts it: nothing under it may show the shape of a placement.
    setCursor(Qt::ArrowCursor);
    setAccessibleName(QStringLiteral("一時停止中"));
    hide();
}

PauseVeil::~PauseVeil() {
    Watch(false);
}

void PauseVeil::Place(const QRect& board, double scale) {
    scale_ = scale;
    setGeometry(board);
    update();
}

void PauseVeil::Cover() {
    swallowKey_ = 0;
    swallowButtons_ = {};
    pairPending_ = false;
    covering_ = true;
    show();
    raise();
    Watch(true);
}

void PauseVeil::Lift() {
    covering_ = false;
    hide();
    Watch(swallowKey_ != 0 || swallowButtons_ != Qt::NoButton || pairPending_);
}

void PauseVeil::Watch(bool on) {
    // The whole application's input while paused: a key goes to whichever control has the focus,
    // and Tab would move the focus before any control saw it.
    if (on && !watching_) {
        qApp->installEventFilter(this);
    } else if (!on && watching_) {
        qApp->removeEventFilter(this);
    }
    watching_ = on;
}

bool PauseVeil::InOurWindow(QObject* watched) const {
    const auto* w = qobject_cast<const QWidget*>(watched);
    return w != nullptr && w->window() == view_.window();
}

bool PauseVeil::eventFilter(QObject* watched, QEvent* event) {
    // The pointer is followed where Qt reads it, at the window: a release whose press went to
    // the veil, hidden since, reaches no widget, and a press Qt pairs into a double click
    // reaches none either.
    const QEvent::Type type = event->type();
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseButtonDblClick;
    if (!InOurWindow(watched) && !(pointer && watched == view_.window()->windowHandle())) {
        return false;
    }
    const bool covering = covering_;
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsModifier(key->key())) {
                return false;
            }
            if (covering && !key->isAutoRepeat()) {
                swallowKey_ = key->key();
                resume_();
                return true;
            }
            // A key held down: its repeats neither lift the veil again nor act once it is gone.
            return covering || key->key() == swallowKey_;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != swallowKey_ || covering) {
                return covering && !IsModifier(key->key());
            }
            if (!key->isAutoRepeat()) {
                swallowKey_ = 0;
                Lift();
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (covering) {
                swallowButtons_ |= mouse->button();
                pairPending_ = event->type() == QEvent::MouseButtonPress;
                resume_();
                return true;
            }
            // Qt pairs the next press with the one that lifted the veil into a double click,
            // which acts as no click: that press goes nowhere itself, and its double click is
            // delivered as the press it is.
            if (!pairPending_ || mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
                return false;
            }
            pairPending_ = false;
            Watch(swallowKey_ != 0 || swallowButtons_ != Qt::NoButton);
            if (event->type() == QEvent::MouseButtonPress) {
                return false;
            }
            QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->scenePosition(),
                              mouse->globalPosition(), mouse->button(), mouse->buttons(),
                              mouse->modifiers(), mouse->pointingDevice());
            press.setTimestamp(mouse->timestamp());
            QCoreApplication::sendEvent(watched, &press);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (!swallowButtons_.testFlag(button)) {
                return covering;
            }
            swallowButtons_ &= ~Qt::MouseButtons(button);
            Lift();
            return true;
        }
        case QEvent::ContextMenu:
            // The menu a right press would open, on the number box.
            return covering || swallowButtons_ != Qt::NoButton;
        default:
            return false;
    }
}

void PauseVeil::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    // An empty cell the size of the board under a light veil: quiet, unlike the dark, crossed
    // out cells the tenth miss leaves.
    p.fillRect(rect(), ToQColor(EmptyCellColour));
    p.fillRect(rect(), QColor(255, 255, 255, 150));
    QFont big(QString::fromLatin1(kSubstituteFamily));
    big.setPixelSize(std::max(1, static_cast<int>(32 * scale_)));
    big.setBold(true);
    QFont small = big;
    small.setBold(false);
    small.setPixelSize(std::max(1, static_cast<int>(16 * scale_)));
    const int gap = static_cast<int>(6 * scale_);
    const QRect above(0, 0, width(), height() / 2 - gap);
    const QRect below(0, height() / 2 + gap, width(), height() / 2 - gap);
    p.setPen(ToQColor(SystemColour::WindowText));
    p.setFont(big);
    p.drawText(above, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("一時停止中"));
    p.setFont(small);
    p.drawText(below, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("キーを押すか、クリックすると再開します"));
}

}  // namespace jikaban::ui
