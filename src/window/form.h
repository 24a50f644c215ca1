// The window Form1: every control in its designed initial state, the five window variables,
// and the pointer rules that turn presses and releases into MouseDown and Click.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "beeper.h"
#include "controls.h"
#include "events.h"
#include "layout.h"

namespace jikaban {

// Watches the form from outside its handlers: every delivered event and every property write.
class FormWatcher : public DeliveryWatcher, public WriteWatcher {
protected:
    ~FormWatcher() = default;
};

class Form1 {
public:
    Form1();
    Form1(const Form1&) = delete;  // controls report to this form's hub
    Form1& operator=(const Form1&) = delete;

    // Controls. What each is, and its index conventions, are told at Ctl (controls.h).
    std::array<PictureBox, MemberCount(Ctl::Picture1)> Picture1;
    std::array<PictureBox, MemberCount(Ctl::Picture2)> Picture2;
    std::array<PictureBox, MemberCount(Ctl::Picture3)> Picture3;
    PictureBox Picture4;
    std::array<PictureBox, MemberCount(Ctl::Picture5)> Picture5;
    std::array<PictureBox, MemberCount(Ctl::Picture6)> Picture6;
    std::array<PictureBox, MemberCount(Ctl::Picture7)> Picture7;
    std::array<PictureBox, MemberCount(Ctl::Picture8)> Picture8;
    PictureBox Picture9;
    TextBox Text1, Text2, Text3;
    CommandButton Command1, Command2, Command3, Command4;
    Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12, Label13;
    Timer Timer1;

    // Window variables, zero or empty when the window is created.
    std::int16_t SelectedSlot = 0;    // Picture2 member the button last went down on, 0..9
    std::int16_t MissCount = 0;       // misses in the current game
    std::int16_t EmptyCount = 0;      // result of the last completion scan
    std::int16_t ElapsedSeconds = 0;  // game clock in seconds
    std::string TimeText;             // last text made from the clock

    std::string_view Caption() const { return layout::kForm.caption; }

    EventHub& Events() { return events_; }
    void SetListener(PropertyListener* listener) { hub_.SetListener(listener); }
    // A watcher stays until removed, and must be removed before it is destroyed.
    void AddWatcher(FormWatcher* watcher) {
        events_.AddWatcher(watcher);
        hub_.AddWatcher(watcher);
    }
    void RemoveWatcher(FormWatcher* watcher) {
        events_.RemoveWatcher(watcher);
        hub_.RemoveWatcher(watcher);
    }
    void SetBeeper(Beeper* beeper) { beeper_ = beeper; }
    void Beep() {
        if (beeper_ != nullptr) {
            beeper_->Beep();
        }
    }

    // Raised once, after the window is built and before it is first shown.
    void RaiseLoad() { events_.Raise({Ctl::Form1, 0}, Event::Load); }
    // One timer period has passed: raises Timer only while the interval is positive.
    void Tick();

    // Pointer input in client-area twips. Press raises MouseDown on the topmost visible control
    // under the point, for any button; releasing the left button raises Click only if the
    // topmost control there is the one it went down on.
    void PointerPress(int x, int y, MouseButton button = MouseButton::Left, int shift = 0);
    void PointerRelease(int x, int y, MouseButton button = MouseButton::Left);
    // The second press of a double click raises MouseDown as any press does, but its release
    // raises no Click: desktop toolkits report a double click instead, which the game does not
    // handle, so a habitual double click acts once.
    void PointerDoublePress(int x, int y, MouseButton button = MouseButton::Left, int shift = 0);
    // The topmost visible control at a point, if any (a hidden parent hides its children).
    std::optional<ControlId> HitTest(int x, int y) const;

    // Generic access by id, for views that walk the design table; nullptr when the id names a
    // control of another kind or an index out of range.
    PictureBox* PictureBoxAt(ControlId id);
    const PictureBox* PictureBoxAt(ControlId id) const;
    TextBox* TextBoxAt(ControlId id);
    Label* LabelAt(ControlId id);
    const Label* LabelAt(ControlId id) const;
    CommandButton* ButtonAt(ControlId id);

private:
    bool IsShown(ControlId id) const;

    ChangeHub hub_;
    EventHub events_;
    Beeper* beeper_ = nullptr;
    std::optional<ControlId> pressed_;
};

}  // namespace jikaban
