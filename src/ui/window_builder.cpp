// Building the window's widgets from the design table and the model's initial state.
#include "window_builder.h"

#include <algorithm>

#include "appearance.h"
#include "button_captions.h"
#include "caret_rest.h"
#include "glyph_text.h"
#include "kept_frame.h"
#include "sync.h"

namespace jikaban::ui {
namespace {

Qt::FocusPolicy ToFocusPolicy(layout::Focus focus, bool cursorHere) {
    switch (focus) {
        case layout::Focus::Click:
            return Qt::ClickFocus;
        case layout::Focus::Tab:
            return Qt::StrongFocus;
        case layout::Focus::Cursor:
            return cursorHere ? Qt::StrongFocus : Qt::NoFocus;
        case layout::Focus::None:
            break;
    }
    return Qt::NoFocus;
}

// A cell, an overlay or a bar: the board draws it, and its widget stands above the board for the
// focus, the names, the tooltips and the pointer's shape. Its updates are off, so that Qt does
// not even visit it when the board below repaints.
QWidget* MakeBoardPart(const layout::ControlDesign& d, const PictureBox& box,
                       ControlWidgets& widgets) {
    const Ctl name = d.id.name;
    const int index = d.id.index;
    auto* part = new QWidget(name == Ctl::Picture3 ? widgets.cells[index] : widgets.board);
    part->setUpdatesEnabled(false);
    part->setHidden(!box.Visible());
    if (name == Ctl::Picture1) {
        widgets.cells[index] = part;
    } else if (name == Ctl::Picture3) {
        widgets.overlays[index] = part;
    }
    return part;
}

PictureBoxWidget* MakePictureBox(const layout::ControlDesign& d, Form1& form, PictureCache& cache,
                                 QWidget& view, ControlWidgets& widgets) {
    const PictureBox& box = *form.PictureBoxAt(d.id);
    auto* p = new PictureBoxWidget(
        box,
        d.look == layout::Look::Tile ? PictureBoxWidget::Kind::Tile : PictureBoxWidget::Kind::Plain,
        cache, &view);
    p->setHidden(!box.Visible());
    if (d.id.name == Ctl::Picture2) {
        widgets.palette[d.id.index] = p;
    }
    return p;
}

QLineEdit* MakeTextBox(const layout::ControlDesign& d, Form1& form, QWidget& view,
                       CaretRest& caretRest,
                       const std::function<void(ControlId, const QString&)>& textEdited) {
    auto* edit = new QLineEdit(&view);
    // The designed font before the text: a line edit lays its text out on every change.
    edit->setFont(DesignFont(d.font, 1.0));
    edit->setAlignment(d.align == layout::Align::Centre ? Qt::AlignCenter : Qt::AlignLeft);
    edit->setText(QString::fromStdString(form.TextBoxAt(d.id)->Text()));
    edit->setTextMargins(0, 0, 0, 0);
    const ControlId id = d.id;
    QObject::connect(edit, &QLineEdit::textEdited, &view,
                     [textEdited, id](const QString& text) { textEdited(id, text); });
    if (d.id.name == Ctl::Text1) {
        edit->installEventFilter(&view);
    }
    caretRest.Watch(*edit);
    // The clock's box repaints every second, over the window's face.
    if (d.id.name == Ctl::Text3) {
        KeptFrameStyle::Keep(*edit, ToQColor(SystemColour::ButtonFace));
    }
    return edit;
}

QPushButton* MakeButton(const layout::ControlDesign& d, QWidget& view, QStyle& captions,
                        const std::function<void(ControlId)>& buttonClicked) {
    auto* button = new QPushButton(FromUtf8(d.text), &view);
    button->setStyle(&captions);
    const ControlId id = d.id;
    QObject::connect(button, &QPushButton::clicked, &view,
                     [buttonClicked, id] { buttonClicked(id); });
    return button;
}

// A button placed over the end of a caption's line would hide its last characters; such a
// caption is given only the room up to the button.
void GiveCaptionsTheirRoom(const ControlWidgets& widgets) {
    for (const layout::ControlDesign& label : layout::Controls()) {
        if (!IsLabel(label.id.name)) {
            continue;
        }
        int room = label.rect.width;
        const int lineBottom = label.rect.top + label.rect.height / 2;
        for (const layout::ControlDesign& other : layout::Controls()) {
            const layout::Rect& r = other.rect;
            if (IsButton(other.id.name) && r.left > label.rect.left &&
                r.left < label.rect.Right() && r.top < lineBottom && r.Bottom() > label.rect.top) {
                room = std::min(room, r.left - label.rect.left);
            }
        }
        widgets.Label(label.id.name)->SetRoom(room);
    }
}

void SetTabOrder(const ControlWidgets& widgets) {
    // Tab: the problem number, its arrows, the two game buttons, then the board.
    QWidget* order[] = {widgets.TextBox(Ctl::Text1),   widgets.Button(Ctl::Command3),
                        widgets.Button(Ctl::Command4), widgets.Button(Ctl::Command1),
                        widgets.Button(Ctl::Command2), widgets.cells[0]};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) {
        QWidget::setTabOrder(order[k], order[k + 1]);
    }
    for (int i = 1; i < kCellCount; ++i) {
        QWidget::setTabOrder(widgets.cells[i - 1], widgets.cells[i]);
    }
}

}  // namespace

ControlWidgets BuildWindow(Form1& form, PictureCache& cache, const NoteLegend& legend,
                           QWidget& view, const std::function<void(ControlId)>& buttonClicked,
                           const std::function<void(ControlId, const QString&)>& textEdited) {
    ControlWidgets widgets;
    widgets.board = new BoardWidget(form, cache, legend, &view);
    widgets.all.reserve(layout::Controls().size());
    auto* caretRest = new CaretRest(&view);
    auto* captions = new ButtonCaptionStyle;
    captions->setParent(&view);
    for (const layout::ControlDesign& d : layout::Controls()) {
        const Ctl name = d.id.name;
        QWidget* w = nullptr;
        if (layout::IsBoardPart(name)) {
            w = MakeBoardPart(d, *form.PictureBoxAt(d.id), widgets);
        } else if (IsPictureBox(name)) {
            w = MakePictureBox(d, form, cache, view, widgets);
        } else if (IsLabel(name)) {
            w = new LabelWidget(*form.LabelAt(d.id), d, &view);
        } else if (IsTextBox(name)) {
            w = MakeTextBox(d, form, view, *caretRest, textEdited);
        } else if (IsButton(name)) {
            w = MakeButton(d, view, *captions, buttonClicked);
        }
        if (w == nullptr) {
            continue;
        }
        // The keyboard cursor starts on the first cell.
        w->setFocusPolicy(ToFocusPolicy(d.focus, d.id.index == 0));
        if (!d.spokenName.empty()) {
            w->setAccessibleName(FromUtf8(d.spokenName));
        }
        widgets.all.emplace_back(&d, w);
    }
    for (Ctl b : {Ctl::Command1, Ctl::Command2, Ctl::Command3, Ctl::Command4}) {
        SyncButton(*widgets.Button(b), *form.ButtonAt({b, 0}));
    }
    // The board on top of every other control: one stacked above it would make Qt repaint the
    // board's changes through the whole window, clipping against every control on the way.
    widgets.board->raise();
    GiveCaptionsTheirRoom(widgets);
    SetTabOrder(widgets);
    return widgets;
}

}  // namespace jikaban::ui
