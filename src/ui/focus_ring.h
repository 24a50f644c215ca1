// The keyboard focus drawn over whichever of the window's buttons and text boxes has it, the
// same two-tone ring the board's cursor has, whatever the control's colour.
#pragma once

#include <QPointer>
#include <QWidget>

namespace jikaban::ui {

class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Rings the focused descendants of `view` that are not board tiles.
    explicit FocusRing(QWidget& view);

    // Pixels per designed pixel, for the ring's width.
    void SetScale(double scale);
    // The control ringed now, or nullptr.
    const QWidget* Target() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focus);
    void Place();

    QWidget& view_;
    QPointer<QWidget> target_;
    double scale_ = 1.0;
};

}  // namespace jikaban::ui
