// Showing the player aids: each tile's marks, the screen reader's names and tooltips, the miss
// box, the pointer's shapes, and the timers that end a miss's flash and run the wave across a
// finished board.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "aid_marks.h"
#include "aids/aids.h"
#include "control_widgets.h"
#include "miss_box.h"
#include "names.h"
#include "pointer_shapes.h"
#include "window/form.h"

namespace jikaban::ui {

class AidPresenter {
public:
    // Each timer's tick is handed to `asInput`, which handles it as any input is (and so shows
    // what it changed). The timers are children of `window`, named "missFlash" and "finishWave",
    // so that what drives the window's input can deliver their ticks.
    AidPresenter(const Form1& form, aids::Aids& aids, QWidget& window,
                 std::function<void(const std::function<void()>&)> asInput);

    const NoteLegend& Legend() const { return marks_.Legend(); }
    // Gives the widgets what the aids call for now, and starts a timer a new flash or wave needs.
    // The board only notes the cells whose marks changed.
    void Show(const ControlWidgets& widgets);

private:
    const Form1& form_;
    aids::Aids& aids_;
    AidMarks marks_;
    ScreenNames names_;
    MissBox missBox_;
    PointerShapes pointers_;
    QTimer flash_;
    QTimer wave_;
    std::optional<std::int64_t> flashShown_;  // the start of the last flash the timer was set for
};

}  // namespace jikaban::ui
