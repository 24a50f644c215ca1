// What changed, repaint it: the one place that decides when the window shows what changed.
#pragma once

#include <functional>

#include "board_widget.h"
#include "window/form.h"

namespace jikaban::ui {

// Two kinds of change reach the board: the model's properties (a cell's colour, picture or
// visibility, followed by sync into BoardWidget::PartChanged) and the aids' marks (handed to the
// tiles by the presenter of the aids, into BoardWidget::SetMarks). Both are only noted where they
// land; this shows them together, once:
//  - when the outermost Input ends: a click, a key, a timer's tick, the number box's typing, the
//    window's activation. Every Qt input the window handles is held in one;
//  - for an event raised from elsewhere (a test, the game clock's tick outside any Input), when
//    the form settles after delivering it;
//  - a property written outside both, at once (the board only: the aids have nothing new).
// A delivery that wrote nothing but the time box's text (the clock's tick) leaves the aids as
// they were: nothing they read changed.
// Showing means the aids hand every tile its marks, then the board repaints each noted cell in
// one region. Other widgets (labels, text boxes, buttons) follow their property as it changes.
class Repaint : public FormWatcher {
public:
    // `showAids` hands the aids' marks to every tile. The form and the board must outlive this;
    // it watches the form until destroyed.
    Repaint(Form1& form, BoardWidget& board, std::function<void()> showAids);
    ~Repaint();
    Repaint(const Repaint&) = delete;
    Repaint& operator=(const Repaint&) = delete;

    // Held while one input is handled; nested inputs show once, when the outermost ends.
    class Input {
    public:
        explicit Input(Repaint& repaint) : repaint_(repaint) { ++repaint_.depth_; }
        ~Input() {
            if (--repaint_.depth_ == 0) {
                repaint_.Show();
            }
        }
        Input(const Input&) = delete;
        Input& operator=(const Input&) = delete;

    private:
        Repaint& repaint_;
    };

    // A property of the form changed and its widget was told: shown now unless an input or a
    // delivery is under way.
    void PropertyNoted();
    // The aids and every noted change, now.
    void Show();

    void Delivering(ControlId /*id*/, Event /*event*/) override {}
    void Written(ControlId id, Prop prop) override;
    void Delivered(ControlId /*id*/, Event /*event*/) override {}
    void Settled() override;

private:
    Form1& form_;
    BoardWidget& board_;
    std::function<void()> showAids_;
    int depth_ = 0;
    // Something the aids read was written since they last showed: all but the clock's text.
    bool aidsStale_ = true;
};

}  // namespace jikaban::ui
