// The game window: Qt input becomes control events and the player's acts here and nowhere else,
// each held as one input so that what it changed shows once.
#include "form_view.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QResizeEvent>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "appearance.h"
#include "glyph_text.h"
#include "input.h"
#include "names.h"
#include "play/board_reading.h"
#include "sync.h"
#include "ui/desktop/window_placement.h"
#include "window_builder.h"

namespace jikaban::ui {

FormView::FormView(play::Game& game, QWidget* parent)
    : QWidget(parent),
      game_(game),
      form_(game.Form()),
      aids_(game, [this] { return since_.elapsed(); }),
      presenter_(form_, aids_, *this,
                 [this](const std::function<void()>& tick) {
                     const Repaint::Input input(repaint_);
                     tick();
                 }),
      widgets_(BuildWindow(
          form_, cache_, presenter_.Legend(), *this, [this](ControlId id) { ButtonClicked(id); },
          [this](ControlId id, const QString& text) { TextEdited(id, text); })),
      // The game tells the aids of each event before the form settles, so they have followed it.
      repaint_(form_, *widgets_.board, [this] { presenter_.Show(widgets_); }),
      sizeSettled_(this),
      focusRing_(new FocusRing(*this)),
      veil_(new PauseVeil(*this, [this] { Resume(); })),
      clock_(form_, this),
      announcer_(game, *this) {
    setWindowTitle(FromUtf8(form_.Caption()));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    form_.SetListener(this);
    game_.AddListener(this);
    qApp->installEventFilter(&heldKeys_);
    for (QWidget* cell : widgets_.cells) {
        cell->installEventFilter(this);
    }
    // A pause this long between two steps of a resize by the window's edge is the player
    // stopping, not the window manager's next step.
    sizeSettled_.setObjectName(QStringLiteral("sizeSettled"));
    sizeSettled_.setSingleShot(true);
    sizeSettled_.setInterval(150);
    connect(&sizeSettled_, &QTimer::timeout, this, [this] {
        sizeSettled_.stop();
        SizeRested();
    });
    clock_.Sync();
    since_.start();
    resize(DesignSize());
    setMinimumSize(MinimumClientSize(1.0));
    Relayout();
    repaint_.Show();
}

FormView::~FormView() {
    if (resizing_) {
        QPixmapCache::setCacheLimit(pixmapCacheLimit_);  // the cache is the application's
    }
    game_.RemoveListener(this);
    form_.SetListener(nullptr);
}

void FormView::Relayout(Captions captions) {
    laidOut_ = size();
    geometry_ = Geometry::Fit(size());
    // A resized window is repainted whole: the widgets need not each mark what they covered and
    // now cover as they move, which costs a resize step more than placing them.
    const bool shown = isVisible();
    if (shown) {
        setUpdatesEnabled(false);
    }
    PlaceWidgets(widgets_, geometry_, captions);
    if (shown) {
        setUpdatesEnabled(true);
    }
    focusRing_->SetScale(geometry_.Scale());
    veil_->Place(widgets_.board->geometry(), geometry_.Scale());
    update();
}

void FormView::resizeEvent(QResizeEvent* /*event*/) {
    // The first show reports the size the constructor already laid out.
    if (size() != laidOut_) {
        // A size set before the window shows is drawn smoothly from the first frame. The first
        // step of a resize lays the captions out, so that one that comes in a single step (a
        // maximised window, a window manager's snap) shows them right at once; the steps after
        // it, as the player drags the edge, stretch them until the size rests.
        Captions captions = Captions::LaidOut;
        if (isVisible()) {
            if (resizing_) {
                captions = Captions::Stretched;
            } else {
                // Fusion keeps the bevels of the buttons and boxes it draws in Qt's pixmap
                // cache, named by their size. While the size changes few are drawn at a size
                // twice, and Qt 6.4's cache keeps the name of every pixmap it has held, cleared
                // or not, until that name is asked for again: with no room it keeps neither.
                pixmapCacheLimit_ = QPixmapCache::cacheLimit();
                QPixmapCache::setCacheLimit(0);
                fontsScale_ = geometry_.Scale();
            }
            resizing_ = true;
            cache_.BeginResize();
            sizeSettled_.start();
            // Qt keeps the fonts of every size drawn at, with their glyphs, until the size rests:
            // on a long drag the heap grows with them, and the few blocks made meanwhile that
            // outlive the drag keep its pages from going back. Let them go as the drag moves on,
            // but not at every step: neighbouring steps mostly share their fonts' sizes, and
            // drawing those glyphs anew at every step would cost it a quarter more.
            const double scale = Geometry::Fit(size()).Scale();
            if (std::abs(scale / fontsScale_ - 1.0) >= kFontsDrift) {
                QFont::cleanup();
                fontsScale_ = scale;
            }
        }
        Relayout(captions);
    }
}

void FormView::SizeRested() {
    resizing_ = false;
    // The fonts of every size are let go before the captions are laid out and drawn again,
    // which makes anew the few the resting size needs; the bevels are kept again from here on.
    QFont::cleanup();
    QPixmapCache::setCacheLimit(pixmapCacheLimit_);
    LayOutCaptions(widgets_, geometry_.Scale());
    if (cache_.EndResize()) {
        widgets_.board->PicturesChanged();
    }
    // Drawn now, not from the event loop after the trim: what drawing the resting window frees
    // goes back to the system with the rest.
    repaint();
    cache_.ReleaseRenditions();
#if defined(__GLIBC__)
    // Large pictures free their pixels to the heap, which glibc keeps for the process; a window
    // shrunk back from a large size would otherwise hold the memory it used at its largest.
    malloc_trim(0);
#endif
}

void FormView::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(SystemColour::ButtonFace));
}

void FormView::ButtonClicked(ControlId id) {
    const Repaint::Input input(repaint_);
    boardLaidOut_ = false;
    form_.Events().Raise(id, Event::Click);
    // A new board puts the player on it; a number with no problem leaves the focus alone.
    if (boardLaidOut_) {
        MoveCursor(aids_.Player().cursor);
    }
}

void FormView::TextEdited(ControlId id, const QString& text) {
    const Repaint::Input input(repaint_);
    form_.TextBoxAt(id)->SetText(text.toStdString());
}

void FormView::GameChanged(const play::GameEvent& event) {
    if (event.kind == play::GameEventKind::BoardLaidOut) {
        boardLaidOut_ = true;
    }
}

void FormView::Press(QPoint twips, MouseButton button, int shift) {
    const Repaint::Input input(repaint_);
    const std::optional<ControlId> target = form_.HitTest(twips.x(), twips.y());
    form_.PointerPress(twips.x(), twips.y(), button, shift);
    if (target && (target->name == Ctl::Picture1 || target->name == Ctl::Picture3)) {
        MoveCursor(target->index);
        // A right click notes the chosen kanji; the model sees only its MouseDown, as before.
        if (button == MouseButton::Right && target->name == Ctl::Picture1) {
            if (const std::optional<int> slot = play::ChosenSlot(form_)) {
                ToggleNote(target->index, *slot);
            }
        }
    }
}

void FormView::Release(QPoint twips, MouseButton button) {
    const Repaint::Input input(repaint_);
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
        const Repaint::Input input(repaint_);
        const QPoint twips = geometry_.ToTwips(event->position());
        form_.PointerDoublePress(twips.x(), twips.y(), *button, ToShift(event->modifiers()));
    }
    event->accept();
}

int FormView::KeyCell() const {
    // Only the cursor's cell takes the focus (MoveCursor), so a cell that holds it is the cursor.
    const int cursor = aids_.Player().cursor;
    return widgets_.cells[cursor]->hasFocus() ? cursor : -1;
}

void FormView::MoveCursor(int index) {
    const Repaint::Input input(repaint_);
    widgets_.cells[aids_.Player().cursor]->setFocusPolicy(Qt::NoFocus);
    aids_.MoveCursor(index);
    widgets_.cells[index]->setFocusPolicy(Qt::StrongFocus);
    widgets_.cells[index]->setFocus(Qt::OtherFocusReason);
}

void FormView::ToggleNote(int cell, int slot) {
    if (aids_.ToggleNote(cell, slot) && announcer_.Listening()) {
        announcer_.Say(CellNameNow(cell, form_, aids_.Derive(), aids_.Player()));
    }
}

void FormView::OpenHelp() {
    if (help_ == nullptr) {
        help_ = new HelpWindow(
            form_, cache_, presenter_.Legend(), [this] { Pause(); }, this);
    }
    help_->Open();
}

void FormView::keyPressEvent(QKeyEvent* event) {
    const Repaint::Input input(repaint_);
    // A button takes Space itself and passes Enter on to here.
    if (ClicksFocusedButton(event->key(), event->modifiers())) {
        for (Ctl name : {Ctl::Command1, Ctl::Command2, Ctl::Command3, Ctl::Command4}) {
            if (ButtonFor(name)->hasFocus()) {
                ButtonFor(name)->click();
                return;
            }
        }
    }
    // A key acts on a cell as the mouse would at the cell's centre: a shown answer covers it.
    const auto centreOf = [](int cell) {
        const layout::Rect r = layout::ClientRect(IdOf(Ctl::Picture1, cell));
        return QPoint(r.left + r.width / 2, r.top + r.height / 2);
    };
    const KeyAction action = ReadKey(event->key(), event->modifiers(), KeyCell());
    switch (action.kind) {
        case KeyAction::Kind::ChooseSlot: {
            const ControlId slot = IdOf(Ctl::Picture2, action.target);
            form_.Events().Raise(slot, Event::MouseDown);
            form_.Events().Raise(slot, Event::Click);
            return;
        }
        case KeyAction::Kind::MoveCursor:
            MoveCursor(action.target);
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
                ToggleNote(cell, action.target);
            }
            return;
        }
        case KeyAction::Kind::Help:
            OpenHelp();
            return;
        case KeyAction::Kind::Pause:
            Pause();
            return;
        case KeyAction::Kind::Status:
            announcer_.Say(StatusSpeech(form_));
            return;
        case KeyAction::Kind::None:
            QWidget::keyPressEvent(event);
            return;
    }
}

void FormView::Pause() {
    const Repaint::Input input(repaint_);
    if (aids_.Pause()) {
        clock_.Hold();
        veil_->Cover();
        announcer_.Say(QStringLiteral("一時停止中。キーを押すか、クリックすると再開します"));
    }
}

void FormView::Resume() {
    const Repaint::Input input(repaint_);
    aids_.Resume();
    clock_.Release();
    veil_->Lift();
    announcer_.Say(QStringLiteral("再開"));
}

void FormView::changeEvent(QEvent* event) {
    // Nobody plays a minimised window.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        Pause();
    }
    // The cursor and its lines show whenever the window is the active one, wherever its
    // keyboard focus is: after 「解答を見る」 too.
    if (event->type() == QEvent::ActivationChange) {
        const Repaint::Input input(repaint_);
        aids_.SetWindowActive(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    // However a cell takes the keyboard (a screen reader may give it to any), the cursor goes
    // with it: the keys act on the cursor alone.
    if (event->type() == QEvent::FocusIn && watched != widgets_.cells[aids_.Player().cursor]) {
        for (int i = 0; i < kCellCount; ++i) {
            if (watched == widgets_.cells[i]) {
                MoveCursor(i);
            }
        }
    }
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

void FormView::PropertyChanged(ControlId id, Prop prop) {
    if (id.name == Ctl::Timer1) {
        clock_.Sync();
    } else {
        SyncControl(widgets_, form_, id, prop);
        if (help_ != nullptr && id.name == Ctl::Picture2) {
            help_->Refresh();  // an open help shows the new game's kanji
        }
    }
    repaint_.PropertyNoted();
}

}  // namespace jikaban::ui
