// Following the model's property changes in the widgets that show them.
#include "sync.h"

#include <QAccessible>

#include "appearance.h"

namespace jikaban::ui {

// Comparing first leaves the widget alone when the model only echoes what was just typed into it,
// so the caret and undo history are not reset by a needless setText.
void SyncTextBox(QLineEdit& edit, const TextBox& model) {
    const QString text = QString::fromStdString(model.Text());
    if (edit.text() != text) {
        edit.setText(text);
    }
}

void SyncButton(QPushButton& button, const CommandButton& model) {
    button.setText(QString::fromStdString(model.Caption()));
    // Only a plain colour changes the palette; a system colour reference leaves the style's own
    // button colours in place.
    if (!IsSystemColour(model.BackColor())) {
        QPalette pal = button.palette();
        const QColor back = ToQColor(model.BackColor());
        pal.setColor(QPalette::Button, back);
        pal.setColor(QPalette::ButtonText, InkOn(back));
        button.setPalette(pal);
    }
}

// Picture boxes, text boxes, labels and buttons are told apart by name; any other control, the
// timer among them, falls through untouched.
void SyncControl(const ControlWidgets& widgets, Form1& form, ControlId id, Prop prop) {
    const Ctl name = id.name;
    if (IsPictureBox(name)) {
        QWidget* w = widgets.For(id);
        if (w == nullptr) {
            return;
        }
        // Visibility is read back from the model only on a Visible change, so setHidden is not
        // called for other properties.
        if (prop == Prop::Visible) {
            w->setHidden(!form.PictureBoxAt(id)->Visible());
        }
        // A board part's widget has its updates off, so the board redraws it; any other picture
        // box repaints itself, except on a Visible change, which setHidden already shows.
        if (layout::IsBoardPart(name)) {
            widgets.board->PartChanged(id);
        } else if (prop != Prop::Visible) {
            w->update();
        }
    } else if (IsTextBox(name)) {
        SyncTextBox(*widgets.TextBox(name), *form.TextBoxAt(id));
    } else if (IsLabel(name)) {
        LabelWidget* label = widgets.Label(name);
        label->Sync();
        // Label3 is the message line; an Alert lets a screen reader announce the new text, sent
        // only while accessibility is active.
        if (name == Ctl::Label3 && QAccessible::isActive()) {
            QAccessibleEvent alert(label, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    } else if (IsButton(name)) {
        SyncButton(*widgets.Button(name), *form.ButtonAt(id));
    }
}

}  // namespace jikaban::ui
