// Form1 in its designed initial state, generic control access, and pointer hit-testing.
#include "form.h"

namespace jikaban {
namespace {

// Gives a pointer into a control array only when index lies in 0..N-1; anything else yields
// nullptr. This lets PictureBoxAt take any id unchecked: with N = 9, index 9 or -1 gives nullptr.
template <std::size_t N>
PictureBox* Member(std::array<PictureBox, N>& a, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? &a[index] : nullptr;
}

}  // namespace

// Each design entry is tried as a picture box, then a text box, a label and a button, and only the
// first kind that answers is set up. Entries that match no kind are skipped.
Form1::Form1() {
    // Bind every control to its name, then give it its designed properties. Binding happens
    // before any value is written, but no listener is installed yet, so nothing is reported.
    for (const auto& d : layout::Controls()) {
        // Picture boxes take only the design's colours here; their pictures are set after the
        // loop.
        if (PictureBox* p = PictureBoxAt(d.id)) {
            p->Bind(d.id, &hub_);
            if (d.back) {
                p->SetBackColor(*d.back);
            }
            if (d.fore) {
                p->SetForeColor(*d.fore);
            }
        } else if (TextBox* t = TextBoxAt(d.id)) {
            t->Bind(d.id, &hub_);
            // Text boxes take their initial text alone; design colours are not applied to them.
            t->SetText(std::string(d.text));
        } else if (Label* l = LabelAt(d.id)) {
            l->Bind(d.id, &hub_);
            l->SetCaption(std::string(d.text));
            if (d.back) {
                l->SetBackColor(*d.back);
            }
            if (d.fore) {
                l->SetForeColor(*d.fore);
            }
        } else if (CommandButton* b = ButtonAt(d.id)) {
            b->Bind(d.id, &hub_);
            b->SetCaption(std::string(d.text));
            if (d.back) {
                b->SetBackColor(*d.back);
            }
        }
    }
    // Picture7 gets glyph set 0 and Picture8 gets set 1. The first kSlots members of Picture2 then
    // copy Picture7's picture, so the palette starts out showing set 0.
    for (int k = 0; k < PictureRef::kSlots; ++k) {
        Picture7[k].SetPicture(PictureRef::Glyph(0, k));
        Picture8[k].SetPicture(PictureRef::Glyph(1, k));
        Picture2[k].SetPicture(Picture7[k].Picture());
    }
    Picture4.SetPicture(PictureRef::Decoration());
    // The timer has no design entry, so the table loop never reaches it and it is bound here. The
    // interval of 100 keeps Tick raising Timer until something stops it.
    Timer1.Bind({Ctl::Timer1, 0}, &hub_);
    Timer1.SetInterval(100);
}

void Form1::Tick() {
    if (Timer1.Running()) {
        events_.Raise({Ctl::Timer1, 0}, Event::Timer);
    }
}

// Only picture boxes can be hidden here; every other kind counts as shown. An answer overlay also
// needs its parent cell, the Picture1 member of the same index, to be visible.
bool Form1::IsShown(ControlId id) const {
    if (const PictureBox* p = PictureBoxAt(id)) {
        if (!p->Visible()) {
            return false;
        }
        if (id.name == Ctl::Picture3) {
            return Picture1[id.index].Visible();
        }
    }
    return true;
}

// The table runs bottom first, so walking it backwards finds the topmost control. A point on a
// cell hits its overlay while both are shown, otherwise the cell beneath. The timer is not in the
// table and can never be hit.
std::optional<ControlId> Form1::HitTest(int x, int y) const {
    const auto& controls = layout::Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (layout::ClientRectOf(*it).Contains(x, y) && IsShown(it->id)) {
            return it->id;
        }
    }
    return std::nullopt;
}

// Each press replaces any earlier pressed_. MouseDown gets coordinates relative to the control: a
// press at x = 400 on a control whose left edge is 360 reports 40.
void Form1::PointerPress(int x, int y, MouseButton button, int shift) {
    pressed_ = HitTest(x, y);
    if (pressed_) {
        const layout::Rect r = layout::ClientRect(*pressed_);
        events_.Raise(*pressed_, Event::MouseDown, {button, shift, x - r.left, y - r.top});
    }
}

// pressed_ is cleared whatever the button, before Click is raised. A handler that runs during
// Click therefore sees no pending press.
void Form1::PointerRelease(int x, int y, MouseButton button) {
    const std::optional<ControlId> pressed = pressed_;
    pressed_.reset();
    if (button == MouseButton::Left && pressed && HitTest(x, y) == pressed) {
        events_.Raise(*pressed, Event::Click);
    }
}

// Clearing pressed_ leaves the coming release with nothing to match, so it raises no Click.
void Form1::PointerDoublePress(int x, int y, MouseButton button, int shift) {
    PointerPress(x, y, button, shift);
    pressed_.reset();
}

PictureBox* Form1::PictureBoxAt(ControlId id) {
    switch (id.name) {
        case Ctl::Picture1:
            return Member(Picture1, id.index);
        case Ctl::Picture2:
            return Member(Picture2, id.index);
        case Ctl::Picture3:
            return Member(Picture3, id.index);
        case Ctl::Picture4:
            return id.index == 0 ? &Picture4 : nullptr;
        case Ctl::Picture5:
            return Member(Picture5, id.index);
        case Ctl::Picture6:
            return Member(Picture6, id.index);
        case Ctl::Picture7:
            return Member(Picture7, id.index);
        case Ctl::Picture8:
            return Member(Picture8, id.index);
        case Ctl::Picture9:
            return id.index == 0 ? &Picture9 : nullptr;
        default:
            return nullptr;
    }
}

// Reuses the non-const lookup, which only forms a pointer and writes nothing.
const PictureBox* Form1::PictureBoxAt(ControlId id) const {
    return const_cast<Form1*>(this)->PictureBoxAt(id);
}

// These are single controls, so any index other than 0 names none of them.
TextBox* Form1::TextBoxAt(ControlId id) {
    if (id.index != 0) {
        return nullptr;
    }
    switch (id.name) {
        case Ctl::Text1:
            return &Text1;
        case Ctl::Text2:
            return &Text2;
        case Ctl::Text3:
            return &Text3;
        default:
            return nullptr;
    }
}

// The label is found by its offset from Ctl::Label1, which relies on Label1 to Label13 being
// consecutive in Ctl. For example, Label4 gives n = 3 and so &Label4.
Label* Form1::LabelAt(ControlId id) {
    std::array<Label*, 13> labels{&Label1, &Label2, &Label3,  &Label4,  &Label5,  &Label6, &Label7,
                                  &Label8, &Label9, &Label10, &Label11, &Label12, &Label13};
    const int n = static_cast<int>(id.name) - static_cast<int>(Ctl::Label1);
    return id.index == 0 && n >= 0 && n < 13 ? labels[n] : nullptr;
}

const Label* Form1::LabelAt(ControlId id) const {
    return const_cast<Form1*>(this)->LabelAt(id);
}

CommandButton* Form1::ButtonAt(ControlId id) {
    if (id.index != 0) {
        return nullptr;
    }
    switch (id.name) {
        case Ctl::Command1:
            return &Command1;
        case Ctl::Command2:
            return &Command2;
        case Ctl::Command3:
            return &Command3;
        case Ctl::Command4:
            return &Command4;
        default:
            return nullptr;
    }
}

}  // namespace jikaban
