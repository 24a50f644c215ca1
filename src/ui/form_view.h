// The game window: the widgets built for every designed control and their geometry, Qt's input
// translated into control events and the player's acts, the keyboard focus, the pause and the help.
#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "aid_presenter.h"
#include "aids/aids.h"
#include "control_widgets.h"
#include "focus_ring.h"
#include "game_clock.h"
#include "geometry.h"
#include "held_keys.h"
#include "help_window.h"
#include "pause_veil.h"
#include "pictures.h"
#include "placement.h"
#include "play/game.h"
#include "repaint.h"
#include "speech.h"
#include "window/form.h"

namespace jikaban::ui {

// The window reads Qt's input and turns it into control events and the player's acts, keeps the
// keyboard focus on the aids' cursor, and runs the pause and the help. Showing what changed is
// the repaint's (repaint.h), showing the aids the presenter's (aid_presenter.h).
class FormView : public QWidget, public PropertyListener, public play::GameListener {
    Q_OBJECT
public:
    // The game must outlive the view. The view installs itself as the form's listener.
    explicit FormView(play::Game& game, QWidget* parent = nullptr);
    ~FormView() override;

    // The designed client area at 100 %, in pixels.
    static QSize DesignSize() { return Geometry::DesignSize(); }
    // Pixels per designed pixel, and where the scaled design starts inside the window.
    double Scale() const { return geometry_.Scale(); }
    QPoint Origin() const { return geometry_.Origin(); }

    // The widget standing for a control (nullptr for the timer or an unknown id).
    QWidget* WidgetFor(ControlId id) const { return widgets_.For(id); }
    // A cell's and an overlay's widgets carry the focus, names and pointer; the board draws them.
    QWidget* Cell(int index) const { return widgets_.cells[index]; }
    QWidget* Overlay(int index) const { return widgets_.overlays[index]; }
    const BoardWidget& Board() const { return *widgets_.board; }
    BoardWidget& Board() { return *widgets_.board; }
    PictureBoxWidget* PaletteSlot(int index) const { return widgets_.palette[index]; }
    LabelWidget* LabelFor(Ctl name) const { return widgets_.Label(name); }
    QLineEdit* TextBoxFor(Ctl name) const { return widgets_.TextBox(name); }
    QPushButton* ButtonFor(Ctl name) const { return widgets_.Button(name); }
    const aids::Aids& PlayerAids() const { return aids_; }
    const FocusRing& ControlFocusRing() const { return *focusRing_; }
    // The help window, once F1 has opened it.
    const HelpWindow* Help() const { return help_; }
    const PauseVeil& Veil() const { return *veil_; }
    Announcer& Speech() { return announcer_; }

    void PropertyChanged(ControlId id, Prop prop) override;
    void GameChanged(const play::GameEvent& event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout(Captions captions = Captions::LaidOut);
    // The size has rested after a resize: the pictures drawn smoothly at it, and memory held
    // for other sizes let go.
    void SizeRested();
    void ButtonClicked(ControlId id);
    void TextEdited(ControlId id, const QString& text);
    // Pointer press and release through the model, watching for a miss to flash.
    void Press(QPoint twips, MouseButton button, int shift);
    void Release(QPoint twips, MouseButton button);
    // The cell the keys act on: the aids' cursor while a cell holds the keyboard, else none.
    int KeyCell() const;
    // Moves the aids' cursor, and the keyboard focus with it: the one way either moves.
    void MoveCursor(int index);
    // Writes or rubs out a note, and tells a screen reader the cell's new name.
    void ToggleNote(int cell, int slot);
    void OpenHelp();
    // The pause hides the board and holds the clock; the key or click that resumes does nothing
    // else.
    void Pause();
    void Resume();

    play::Game& game_;
    Form1& form_;
    QElapsedTimer since_;  // when misses happen, to pace their flashes
    aids::Aids aids_;
    PictureCache cache_;
    AidPresenter presenter_;
    ControlWidgets widgets_;
    Repaint repaint_;  // after the board it repaints
    Geometry geometry_;
    QSize laidOut_;          // the size the controls were last placed for
    QTimer sizeSettled_;     // runs from each resize step; the size rests when it times out
    bool resizing_ = false;  // from a resize's first step until the size rests
    // The limit of Qt's pixmap cache, which has none while the size changes.
    int pixmapCacheLimit_ = QPixmapCache::cacheLimit();
    // The scale Qt's fonts were last let go at, and how far a resize moves from it before they
    // are let go again.
    double fontsScale_ = 1.0;
    static constexpr double kFontsDrift = 0.05;

    HeldKeyFilter heldKeys_;
    FocusRing* focusRing_;
    PauseVeil* veil_;
    HelpWindow* help_ = nullptr;  // made when first asked for

    GameClock clock_;
    Announcer announcer_;
    bool boardLaidOut_ = false;  // by the event under way
};

}  // namespace jikaban::ui
