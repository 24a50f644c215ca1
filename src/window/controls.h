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
    Form1,     // the window itself: its Load event starts the game's window
    Picture1,  // 0..80 board cells, index = row * 9 + column; the colour names the kanji held
    Picture2,  // 0..8 palette slots (slot k is kanji k + 1); 9 the selection display
    Picture3,  // 0..80 answer overlays, child of the Picture1 cell with the same index
    Picture4,  // the plum-branch picture beside the board, decoration only
    Picture5,  // 0..3 vertical grid bars
    Picture6,  // 0..3 horizontal grid bars
    Picture7,  // 0..8 store of glyph set 1 (flowers), in slot order
    Picture8,  // 0..8 store of glyph set 2 (trees), in slot order
    Picture9,  // holds no picture: what an empty cell shows
    Text1,     // the problem number, typed or stepped by Command3 and Command4
    Text2,     // the miss count
    Text3,     // the elapsed time
    Command1,  // 「問題セット」: a new game with the problem Text1 names
    Command2,  // 「解答を見る」: shows or hides the answer overlays
    Command3,  // 「▲」: problem number up
    Command4,  // 「▼」: problem number down
    Label1,    // 「第　　　　問」 around Text1
    Label2,    // 「使用する漢字」 above the palette
    Label3,    // the message line: the miss limit, the tenth miss, the solved board's time
    Label4,    // 「お手つき回数　　　　回」 around Text2
    Label5,    // 「選択した漢字」 above the selection display
    Label6,    // the rules text, with the number of problems (全２問)
    Label7,    // 「時間」 left of Text3
    Label8,    // the gallery's banner
    Label9,    // the title 「字花盤」
    Label10,   // the gallery's one-line promotion
    Label11,   // the maker's home-page and e-mail addresses
    Label12,   // 「ご意見ご感想はこちらまで」, left of Label11
    Label13,   // the notice on using the puzzle, with its date of making
    Timer1,    // the game clock: one Timer event a second while a game runs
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

// Picture2's member after the nine palette slots: the selection display.
inline constexpr int kSelectionDisplay = kKanjiCount;

// How many members a control has: an array's size, 1 for a single control.
constexpr int MemberCount(Ctl name) {
    switch (name) {
        case Ctl::Picture1:
        case Ctl::Picture3:
            return kCellCount;
        case Ctl::Picture2:
            return kKanjiCount + 1;
        case Ctl::Picture5:
        case Ctl::Picture6:
            return 4;
        case Ctl::Picture7:
        case Ctl::Picture8:
            return kKanjiCount;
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
