// Building the window's widgets from the design table and the model's initial state.
#include "window_builder.h"

#include <algorithm>

#include "appearance.h"
#include "glyph_text.h"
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

PictureBoxWidget* MakePictureBox(const layout::ControlDesign& d, Form1& form, PictureCache& cache,
                                 QWidget& view, ControlWidgets& widgets) {
    const Ctl name = d.id.name;
    const int index = d.id.index;
    const PictureBox& box = *form.PictureBoxAt(d.id);
    QWidget* parent = name == Ctl::Picture3 ? static_cast<QWidget*>(widgets.cells[index]) : &view;
    auto* p = new PictureBoxWidget(
        box,
        d.look == layout::Look::Tile ? PictureBoxWidget::Kind::Tile : PictureBoxWidget::Kind::Plain,
        cache, parent);
    p->setHidden(!box.Visible());
    if (name == Ctl::Picture1) {
        widgets.cells[index] = p;
    } else if (name == Ctl::Picture3) {
        widgets.overlays[index] = p;
    } else if (name == Ctl::Picture2) {
        widgets.palette[index] = p;
    }
    return p;
}

QLineEdit* MakeTextBox(const layout::ControlDesign& d, Form1& form, QWidget& view) {
    auto* edit = new QLineEdit(&view);
    // The designed font before the text: a line edit lays its text out on every change.
    edit->setFont(DesignFont(d.font, 1.0));
    edit->setAlignment(d.align == layout::Align::Centre ? Qt::AlignCenter : Qt::AlignLeft);
    edit->setText(QString::fromStdString(form.TextBoxAt(d.id)->Text()));
    edit->setTextMargins(0, 0, 0, 0);
    TextBox* box = form.TextBoxAt(d.id);
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [box](const QString& text) { box->SetText(text.toStdString()); });
    if (d.id.name == Ctl::Text1) {
        edit->installEventFilter(&view);
    }
    return edit;
}

QPushButton* MakeButton(const layout::ControlDesign& d, QWidget& view,
                        const std::function<void(ControlId)>& buttonClicked) {
    auto* button = new QPushButton(FromUtf8(d.text), &view);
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

ControlWidgets BuildWindow(Form1& form, PictureCache& cache, QWidget& view,
                           const std::function<void(ControlId)>& buttonClicked) {
    ControlWidgets widgets;
    widgets.all.reserve(layout::Controls().size());
    for (const layout::ControlDesign& d : layout::Controls()) {
        const Ctl name = d.id.name;
        QWidget* w = nullptr;
        if (IsPictureBox(name)) {
            w = MakePictureBox(d, form, cache, view, widgets);
        } else if (IsLabel(name)) {
            w = new LabelWidget(*form.LabelAt(d.id), d, &view);
        } else if (IsTextBox(name)) {
            w = MakeTextBox(d, form, view);
        } else if (IsButton(name)) {
            w = MakeButton(d, view, buttonClicked);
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
    // The cells on top of every other control: a cell repainting is clipped against the
    // controls stacked above it, one by one, and they change together with the cursor's lines.
    // Above the bars too, which then show between the blocks what the cells leave of them.
    for (PictureBoxWidget* cell : widgets.cells) {
        cell->raise();
    }
    GiveCaptionsTheirRoom(widgets);
    SetTabOrder(widgets);
    return widgets;
}

}  // namespace jikaban::ui
