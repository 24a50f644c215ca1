// The controls of the window as plain values: each property keeps exactly what was written and
// reports a change to one listener, so a view can redraw only what changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "colour.h"
#include "picture.h"
#include "puzzle/board.h"

namespace jikaban {

// Control names as designed. Arrays are addressed by name and index; a single control has index 0.
enum class Ctl : std::uint8_t {
    Form1,
    Picture1,  // 0..80 board cells, index = row * 9 + column
    Picture2,  // 0..8 palette slots, 9 the selection display
    Picture3,  // 0..80 answer overlays, child of the Picture1 cell with the same index
    Picture4,  // decorative picture
    Picture5,  // 0..3 vertical grid bars
    Picture6,  // 0..3 horizontal grid bars
    Picture7,  // 0..8 glyph set 1 store
    Picture8,  // 0..8 glyph set 2 store
    Picture9,  // holds no picture: what an empty cell shows
    Text1,
    Text2,
    Text3,
    Command1,
    Command2,
    Command3,
    Command4,
    Label1,
    Label2,
    Label3,
    Label4,
    Label5,
    Label6,
    Label7,
    Label8,
    Label9,
    Label10,
    Label11,
    Label12,
    Label13,
    Timer1,
};
inline constexpr int kCtlCount = static_cast<int>(Ctl::Timer1) + 1;

struct ControlId {
    Ctl name = Ctl::Form1;
    std::int16_t index = 0;
    friend constexpr bool operator==(ControlId, ControlId) = default;
};

// The id of a control, or of member `index` of a control array. No array has more than a hundred
// members, so the index always fits.
constexpr ControlId IdOf(Ctl name, int index = 0) {
    return ControlId{name, static_cast<std::int16_t>(index)};
}

// How many members a control has: an array's size, 1 for a single control.
constexpr int MemberCount(Ctl name) {
    switch (name) {
        case Ctl::Picture1:
        case Ctl::Picture3:
            return kCellCount;
        case Ctl::Picture2:
            return 10;
        case Ctl::Picture5:
        case Ctl::Picture6:
            return 4;
        case Ctl::Picture7:
        case Ctl::Picture8:
            return 9;
        default:
            return 1;
    }
}

// Whether an id names a control of this window: a known name and an index within its array.
constexpr bool NamesAControl(ControlId id) {
    const int name = static_cast<int>(id.name);
    return name >= 0 && name < kCtlCount && id.index >= 0 && id.index < MemberCount(id.name);
}

enum class Prop : std::uint8_t { BackColor, ForeColor, Picture, Visible, Text, Caption, Interval };

// Receives every property write that changed a value, and every write that restarts the timer.
class PropertyListener {
public:
    virtual void PropertyChanged(ControlId id, Prop prop) = 0;

protected:
    ~PropertyListener() = default;
};

// Sees every property write, whether or not it changed the value: writing a value again is
// also an act of the handler (a board laid out afresh looks the same as the one before it).
class WriteWatcher {
public:
    virtual void Written(ControlId id, Prop prop) = 0;

protected:
    ~WriteWatcher() = default;
};

// Where a control reports its writes; the form owns one and binds every control to it.
class ChangeHub {
public:
    void SetListener(PropertyListener* listener) { listener_ = listener; }
    void Report(ControlId id, Prop prop) const {
        if (listener_ != nullptr) {
            listener_->PropertyChanged(id, prop);
        }
    }
    void AddWatcher(WriteWatcher* watcher) { watchers_.push_back(watcher); }
    void RemoveWatcher(WriteWatcher* watcher) { std::erase(watchers_, watcher); }
    void Written(ControlId id, Prop prop) const {
        for (WriteWatcher* w : watchers_) {
            w->Written(id, prop);
        }
    }

private:
    PropertyListener* listener_ = nullptr;
    std::vector<WriteWatcher*> watchers_;
};

class Control {
public:
    ControlId Id() const { return id_; }
    void Bind(ControlId id, const ChangeHub* hub) {
        id_ = id;
        hub_ = hub;
    }

protected:
    template <typename T>
    void Write(T& field, T value, Prop prop) {
        if (hub_ != nullptr) {
            hub_->Written(id_, prop);
        }
        if (field == value) {
            return;
        }
        field = std::move(value);
        Report(prop);
    }
    void Report(Prop prop) const {
        if (hub_ != nullptr) {
            hub_->Report(id_, prop);
        }
    }

private:
    ControlId id_;
    const ChangeHub* hub_ = nullptr;
};

class PictureBox : public Control {
public:
    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c) { Write(back_, c, Prop::BackColor); }
    Colour ForeColor() const { return fore_; }
    void SetForeColor(Colour c) { Write(fore_, c, Prop::ForeColor); }
    PictureRef Picture() const { return picture_; }
    void SetPicture(PictureRef p) { Write(picture_, p, Prop::Picture); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { Write(visible_, v, Prop::Visible); }

private:
    Colour back_ = SystemColour::ButtonFace;
    Colour fore_ = SystemColour::ButtonText;
    PictureRef picture_;
    bool visible_ = true;
};

class TextBox : public Control {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { Write(text_, std::move(text), Prop::Text); }
    Colour BackColor() const { return back_; }
    Colour ForeColor() const { return fore_; }

private:
    std::string text_;
    Colour back_ = SystemColour::Window;
    Colour fore_ = SystemColour::WindowText;
};

class Label : public Control {
public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { Write(caption_, std::move(caption), Prop::Caption); }
    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c) { Write(back_, c, Prop::BackColor); }
    Colour ForeColor() const { return fore_; }
    void SetForeColor(Colour c) { Write(fore_, c, Prop::ForeColor); }

private:
    std::string caption_;
    Colour back_ = SystemColour::ButtonFace;
    Colour fore_ = SystemColour::ButtonText;
};

class CommandButton : public Control {
public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { Write(caption_, std::move(caption), Prop::Caption); }
    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c) { Write(back_, c, Prop::BackColor); }

private:
    std::string caption_;
    Colour back_ = SystemColour::ButtonFace;
};

// Interval 0 stops the timer; a positive interval makes it raise Timer every Interval ms from the
// moment it was written.
class Timer : public Control {
public:
    int Interval() const { return interval_; }
    // A positive write starts the countdown afresh even when the value is unchanged, so that write
    // is always reported: a new game's first tick then comes a whole interval after it.
    void SetInterval(int ms) {
        if (ms > 0 && ms == interval_) {
            Write(interval_, ms, Prop::Interval);
            Report(Prop::Interval);
        } else {
            Write(interval_, ms, Prop::Interval);
        }
    }
    bool Running() const { return interval_ > 0; }

private:
    int interval_ = 0;
};

}  // namespace jikaban
