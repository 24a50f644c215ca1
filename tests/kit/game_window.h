// The game's window over a started Form1, built as the game builds it, for the window tests.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "play/game.h"
#include "ui/form_view.h"
#include "ui/game_clock.h"
#include "window/form.h"

namespace jikaban::testing {

// A QtTest class whose cases each play in a fresh window: its init() calls Open (and Show or
// ShowActive where the case needs the window on screen), its cleanup() calls Close.
class GameWindowTest : public QObject {
protected:
    std::unique_ptr<Form1> form_;
    std::unique_ptr<play::Game> game_;
    std::unique_ptr<ui::FormView> view_;

    // Form1 wired to its handlers, the view over it, then the form's Load. `beforeLoad` sets up
    // on the view what must be in place when the game starts, such as an injected clock.
    void Open(const std::function<void(ui::FormView&)>& beforeLoad = {}) {
        form_ = std::make_unique<Form1>();
        game_ = std::make_unique<play::Game>(*form_);
        view_ = std::make_unique<ui::FormView>(*game_);
        if (beforeLoad) {
            beforeLoad(*view_);
        }
        form_->RaiseLoad();
    }

    // The window shown and drawn.
    [[nodiscard]] bool Show() {
        view_->show();
        return QTest::qWaitForWindowExposed(view_.get());
    }

    // The window shown and given the keyboard.
    [[nodiscard]] bool ShowActive() {
        view_->show();
        QApplication::setActiveWindow(view_.get());
        return QTest::qWaitForWindowActive(view_.get());
    }

    // The game's clock, which the window runs.
    ui::GameClock& Clock() const { return *view_->findChild<ui::GameClock*>(); }
    // One of the window's own timers by name: "missFlash" ends a miss's flash, "finishWave" moves
    // the flash across a finished board on.
    QTimer& TimerNamed(const char* name) const {
        return *view_->findChild<QTimer*>(QString::fromLatin1(name));
    }
    // What a timer does when it fires, delivered now.
    static void Fire(QTimer& timer) { QMetaObject::invokeMethod(&timer, "timeout"); }

    // The view goes first: it refers to the game, which refers to the form.
    void Close() {
        view_.reset();
        game_.reset();
        form_.reset();
    }
};

}  // namespace jikaban::testing
