// The text boxes' caret stops blinking after a while without input, as GTK's does.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QTimer>

namespace jikaban::ui {

// A blinking caret wakes the game twice a second for as long as a box holds the keyboard, which
// at start-up is for ever. Like GTK (gtk-cursor-blink-timeout), the caret stands still, shown,
// once no key, click or change of focus has reached a box for a while (the desktop's timeout, or
// GTK's default of ten seconds), and blinks again with the next one. Qt blinks every box at the
// application's cursor flash time, so resting sets that to zero; a flash time the desktop sets
// meanwhile is kept for the next key or click. (Qt tells of no change to zero while resting at
// zero; the desktop's settings are read before a rest can begin, at start-up or with the first
// frame.)
class CaretRest final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit CaretRest(QObject* parent = nullptr);

    // The desktop's timeout, in ms, for every box of the application, as its cursor flash time
    // is: a countdown under way keeps its time, the next input starts the new one.
    static void SetTimeout(int ms);
    static int Timeout();

    // The box must outlive the rest, or be its parent's child as the rest is.
    void Watch(QLineEdit& box);
    bool Resting() const { return resting_; }
    // Single-shot, armed by every input to a box: "caretRest".
    const QTimer& Timer() const { return timer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Wake();
    void Rest();
    void SetFlashTime(int ms);
    void FlashTimeChanged(int ms);

    QTimer timer_;
    bool resting_ = false;
    bool setting_ = false;  // the change under way is the rest's own
    int flashTime_ = 0;     // the blinking's, held back while resting
};

}  // namespace jikaban::ui
