// Showing what changed once per input or delivery.
#include "repaint.h"

#include <utility>

namespace jikaban::ui {

Repaint::Repaint(Form1& form, BoardWidget& board, std::function<void()> showAids)
    : form_(form), board_(board), showAids_(std::move(showAids)) {
    form_.AddWatcher(this);
}

Repaint::~Repaint() {
    form_.RemoveWatcher(this);
}

void Repaint::PropertyNoted() {
    if (depth_ == 0 && !form_.Events().Delivering()) {
        board_.ShowChanges();
    }
}

void Repaint::Show() {
    showAids_();
    aidsStale_ = false;
    board_.ShowChanges();
}

void Repaint::Written(ControlId id, Prop prop) {
    if (id.name != Ctl::Text3 || prop != Prop::Text) {
        aidsStale_ = true;
    }
}

void Repaint::Settled() {
    // Inside an input the input shows it all when it ends.
    if (depth_ == 0) {
        if (aidsStale_) {
            Show();
        } else {
            board_.ShowChanges();
        }
    }
}

}  // namespace jikaban::ui
