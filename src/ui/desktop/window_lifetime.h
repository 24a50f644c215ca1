// The game lives as long as its window, even when another program destroys the window under it.
#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace jikaban::ui {

// While it exists, quits the application when the X server reports that the window's native
// window was destroyed (`xdotool windowclose`, a misbehaving window manager): Qt would carry on
// with a window nobody can see or close, and the game's clock would tick on. Elsewhere (Wayland,
// no display) nothing can destroy the window from outside, and it does nothing.
class QuitWhenDestroyed final : public QAbstractNativeEventFilter {
public:
    explicit QuitWhenDestroyed(const QWidget& window);
    ~QuitWhenDestroyed() override;
    QuitWhenDestroyed(const QuitWhenDestroyed&) = delete;
    QuitWhenDestroyed& operator=(const QuitWhenDestroyed&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
};

}  // namespace jikaban::ui
