// Following the focus from control to control and drawing its ring above it.
#include "focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include "aid_painting.h"

namespace jikaban::ui {

FocusRing::FocusRing(QWidget& view) : QWidget(&view), view_(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* /*old*/, QWidget* now) { Follow(now); });
}

void FocusRing::SetScale(double scale) {
    scale_ = scale;
    Place();
}

void FocusRing::Follow(QWidget* focus) {
    // Tiles draw their own ring; only buttons and text boxes of this window get this one.
    const bool ours = focus != nullptr && focus->parentWidget() == &view_ &&
                      (qobject_cast<QAbstractButton*>(focus) != nullptr ||
                       qobject_cast<QLineEdit*>(focus) != nullptr);
    if (target_ != nullptr) {
        target_->removeEventFilter(this);
    }
    target_ = ours ? focus : nullptr;
    if (target_ != nullptr) {
        target_->installEventFilter(this);
    }
    Place();
}

void FocusRing::Place() {
    if (target_ == nullptr || !target_->isVisible()) {
        hide();
        return;
    }
    setGeometry(target_->geometry());
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                               event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
        Place();
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    PaintFocusRing(p, rect(), scale_);
}

}  // namespace jikaban::ui
