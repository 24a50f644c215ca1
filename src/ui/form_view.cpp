// The game window: ties the built widgets, the geometry, the input, the model's changes and the
// aids together. Qt input becomes control events here and nowhere else.
#include "form_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "appearance.h"
#include "glyph_text.h"
#include "input.h"
#include "placement.h"
#include "play/board_reading.h"
#include "sync.h"
#include "ui/desktop/window_placement.h"
#include "window_builder.h"

namespace jikaban::ui {

FormView::FormView(play::Game& game, QWidget* parent)
    : QWidget(parent),
      form_(game.Form()),
      aids_(game, [this] { return since_.elapsed(); }),
      widgets_(BuildWindow(form_, cache_, aidMarks_.Legend(), *this,
                           [this](ControlId id) { ButtonClicked(id); })),
      focusRing_(new FocusRing(*this)),
      veil_(new PauseVeil(*this, [this] { Resume(); })),
      clock_(form_) {
    setWindowTitle(FromUtf8(form_.Caption()));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    form_.SetListener(this);
    qApp->installEventFilter(&heldKeys_);
    flash_.setSingleShot(true);
    flash_.setInterval(kFlashMs);
    connect(&flash_, &QTimer::timeout, this, &FormView::EndFlash);
    wave_.setInterval(aids::Aids::kWaveStepMs);
    connect(&wave_, &QTimer::timeout, this, &FormView::AdvanceWave);
    clock_.Sync();
    since_.start();
    // After the aids, which have followed the form by the time the view is told.
    form_.AddWatcher(this);
    resize(DesignSize());
    setMinimumSize(MinimumClientSize(1.0));
    Relayout();
    ShowAids();
}

FormView::~FormView() {
    form_.RemoveWatcher(this);
    form_.SetListener(nullptr);
}

void FormView::Relayout() {
    laidOut_ = size();
    geometry_ = Geometry::Fit(size());
    PlaceWidgets(widgets_, geometry_);
    focusRing_->SetScale(geometry_.Scale());
    veil_->Place(widgets_.board->geometry(), geometry_.Scale());
    update();
}

void FormView::resizeEvent(QResizeEvent* /*event*/) {
    // The first show reports the size the constructor already laid out.
    if (size() != laidOut_) {
        Relayout();
    }
}

void FormView::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(SystemColour::ButtonFace));
}

void FormView::ButtonClicked(ControlId id) {
    const InputScope scope(*this);
    const int boards = aids_.Player().boardsLaidOut;
    form_.Events().Raise(id, Event::Click);
    // A new board puts the player on it; a number with no problem leaves the focus alone.
    if (aids_.Player().boardsLaidOut != boards) {
        MoveCellFocus(aids_.Player().cursor);
    }
}

void FormView::Press(QPoint twips, MouseButton button, int shift) {
    const InputScope scope(*this);
    const std::optional<ControlId> target = form_.HitTest(twips.x(), twips.y());
    form_.PointerPress(twips.x(), twips.y(), button, shift);
    if (target && (target->name == Ctl::Picture1 || target->name == Ctl::Picture3)) {
        MoveCellFocus(target->index);
        // A right click notes the chosen kanji; the model sees only its MouseDown, as before.
        if (button == MouseButton::Right && target->name == Ctl::Picture1) {
            if (const std::optional<int> slot = play::ChosenSlot(form_)) {
                aids_.ToggleNote(target->index, *slot);
            }
        }
    }
}

void FormView::Release(QPoint twips, MouseButton button) {
    const InputScope scope(*this);
    form_.PointerRelease(twips.x(), twips.y(), button);
}

void FormView::mousePressEvent(QMouseEvent* event) {
    if (const std::optional<MouseButton> button = ToButton(event->button())) {
        Press(geometry_.ToTwips(event->position()), *button, ToShift(event->modifiers()));
    }
    event->accept();
}

void FormView::mouseReleaseEvent(QMouseEvent* event) {
    if (const std::optional<MouseButton> button = ToButton(event->button())) {
        Release(geometry_.ToTwips(event->position()), *button);
    }
    event->accept();
}

void FormView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const std::optional<MouseButton> button = ToButton(event->button())) {
        const InputScope scope(*this);
        const QPoint twips = geometry_.ToTwips(event->position());
        form_.PointerDoublePress(twips.x(), twips.y(), *button, ToShift(event->modifiers()));
    }
    event->accept();
}

int FormView::FocusedCell() const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < kCellCount; ++i) {
        if (widgets_.cells[i] == focus) {
            return i;
        }
    }
    return -1;
}

void FormView::MoveCellFocus(int index) {
    const InputScope scope(*this);
    widgets_.cells[aids_.Player().cursor]->setFocusPolicy(Qt::NoFocus);
    aids_.MoveCursor(index);
    widgets_.cells[index]->setFocusPolicy(Qt::StrongFocus);
    widgets_.cells[index]->setFocus(Qt::OtherFocusReason);
}

void FormView::OpenHelp() {
    if (help_ == nullptr) {
        help_ = new HelpWindow(
            form_, cache_, aidMarks_.Legend(), [this] { Pause(); }, this);
    }
    help_->Open();
}

void FormView::keyPressEvent(QKeyEvent* event) {
    const InputScope scope(*this);
    // A key acts on a cell as the mouse would at the cell's centre: a shown answer covers it.
    const auto centreOf = [](int cell) {
        const layout::Rect r = layout::ClientRect(IdOf(Ctl::Picture1, cell));
        return QPoint(r.left + r.width / 2, r.top + r.height / 2);
    };
    const KeyAction action = ReadKey(event->key(), event->modifiers(), FocusedCell());
    switch (action.kind) {
        case KeyAction::Kind::ChooseSlot: {
            const ControlId slot = IdOf(Ctl::Picture2, action.target);
            form_.Events().Raise(slot, Event::MouseDown);
            form_.Events().Raise(slot, Event::Click);
            return;
        }
        case KeyAction::Kind::MoveCursor:
            MoveCellFocus(action.target);
            return;
        case KeyAction::Kind::Place: {
            const QPoint centre = centreOf(action.target);
            Press(centre, MouseButton::Left, 0);
            Release(centre, MouseButton::Left);
            return;
        }
        case KeyAction::Kind::ToggleNote: {
            const int cell = aids_.Player().cursor;
            const QPoint centre = centreOf(cell);
            if (form_.HitTest(centre.x(), centre.y()) == IdOf(Ctl::Picture1, cell)) {
                aids_.ToggleNote(cell, action.target);
            }
            return;
        }
        case KeyAction::Kind::Help:
            OpenHelp();
            return;
        case KeyAction::Kind::Pause:
            Pause();
            return;
        case KeyAction::Kind::None:
            QWidget::keyPressEvent(event);
            return;
    }
}

void FormView::Pause() {
    const InputScope scope(*this);
    if (aids_.Pause()) {
        clock_.Hold();
        veil_->Cover();
    }
}

void FormView::Resume() {
    const InputScope scope(*this);
    aids_.Resume();
    clock_.Release();
    veil_->Lift();
}

void FormView::changeEvent(QEvent* event) {
    // Nobody plays a minimised window.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        Pause();
    }
    // The cursor and its lines show whenever the window is the active one, wherever its
    // keyboard focus is: after 「解答を見る」 too.
    if (event->type() == QEvent::ActivationChange) {
        const InputScope scope(*this);
        aids_.SetWindowActive(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    // However the number box takes the keyboard, save by a click placing the caret, what is
    // typed replaces its number: at start-up, by Tab, back from another window. A menu closing
    // only gives the focus back.
    if (event->type() == QEvent::FocusIn && watched == TextBoxFor(Ctl::Text1)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) {
            TextBoxFor(Ctl::Text1)->selectAll();
        }
    }
    if (event->type() == QEvent::KeyPress && watched == TextBoxFor(Ctl::Text1)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // P pauses here too: a problem number has no letters, and a "p" typed into it would
        // only spoil the next game.
        if (ReadKey(key->key(), key->modifiers(), -1).kind == KeyAction::Kind::Pause) {
            Pause();
            return true;
        }
        if (const std::optional<Ctl> button = NumberBoxButton(key->key())) {
            // Held, the arrows step on; a held Enter's repeats never get here.
            ButtonFor(*button)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormView::EndFlash() {
    const InputScope scope(*this);
    flash_.stop();
    aids_.EndFlash();
}

void FormView::AdvanceWave() {
    const InputScope scope(*this);
    if (!aids_.AdvanceWave()) {
        wave_.stop();
    }
}

void FormView::Settled() {
    // Inside an input event the scope shows the aids when it ends; otherwise this does.
    const InputScope scope(*this);
}

void FormView::PropertyChanged(ControlId id, Prop prop) {
    if (id.name == Ctl::Timer1) {
        clock_.Sync();
    } else {
        SyncControl(widgets_, form_, id, prop);
        if (help_ != nullptr && id.name == Ctl::Picture2) {
            help_->Refresh();  // an open help shows the new game's kanji
        }
    }
    // Inside an input or an event, the board shows its changed cells with the aids, when it
    // ends; a property written outside both shows at once.
    if (inputDepth_ == 0 && !form_.Events().Delivering()) {
        widgets_.board->ShowChanges();
    }
}

void FormView::ShowAids() {
    // Derived once: the ended board and each kanji's progress are read off the form here only.
    const aids::Derived derived = aids_.Derive();
    const aids::PlayerState& player = aids_.Player();
    aidMarks_.Apply(form_, derived, player, widgets_);
    names_.Apply(form_, derived, player, widgets_);
    missBox_.Show(*widgets_.TextBox(Ctl::Text2), player.flashCell >= 0);
    pointers_.Apply(derived, widgets_);
    if (player.flashCell >= 0 && player.flashStartMs != flashShown_) {
        flashShown_ = player.flashStartMs;
        flash_.start();
    }
    if (player.waveStep >= 0 && !wave_.isActive()) {
        wave_.start();
    }
}

QString FormView::PaletteToolTip(int slot) const {
    return ui::PaletteToolTip(form_.Picture2[slot].Picture(), aids::SlotProgress(form_, slot));
}

}  // namespace jikaban::ui
