// The game window: it coordinates the widgets built for every designed control, their geometry,
// the input translated into control events, the model's changes and the player aids.
#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "aid_marks.h"
#include "aids/aids.h"
#include "control_widgets.h"
#include "focus_ring.h"
#include "game_clock.h"
#include "geometry.h"
#include "held_keys.h"
#include "help_window.h"
#include "miss_box.h"
#include "names.h"
#include "pause_veil.h"
#include "pictures.h"
#include "pointer_shapes.h"
#include "window/form.h"

namespace jikaban::ui {

// The aids follow the form through their own hook; the view shows them once per input event,
// and after any event raised from elsewhere (a timer, a test) once the form has settled.
class FormView : public QWidget, public PropertyListener, public FormWatcher {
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

    // The miss flash lasts this long; the flash timer ends it.
    static constexpr int kFlashMs = aids::Aids::kFlashMs;
    const QTimer& FlashTimer() const { return flash_; }
    const QTimer& GameTimer() const { return clock_.Timer(); }
    GameClock& Clock() { return clock_; }
    // Ends the miss flash now (what the flash timer does when it fires).
    void EndFlash();
    // The flash across a finished board moves on one step at each tick of its timer.
    const QTimer& WaveTimer() const { return wave_; }
    void AdvanceWave();

    // Tooltip of a palette slot: its kanji, readings, and how many are still to be placed.
    QString PaletteToolTip(int slot) const;

    void PropertyChanged(ControlId id, Prop prop) override;
    void Delivering(ControlId /*id*/, Event /*event*/) override {}
    void Written(ControlId /*id*/, Prop /*prop*/) override {}
    void Delivered(ControlId /*id*/, Event /*event*/) override {}
    void Settled() override;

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
    // Held while one input event is handled: the aids are shown once, when the outermost ends.
    class InputScope {
    public:
        explicit InputScope(FormView& view) : view_(view) { ++view_.inputDepth_; }
        ~InputScope() {
            if (--view_.inputDepth_ == 0) {
                view_.ShowAids();
            }
        }
        InputScope(const InputScope&) = delete;
        InputScope& operator=(const InputScope&) = delete;

    private:
        FormView& view_;
    };

    void Relayout();
    void ShowAids();
    void ButtonClicked(ControlId id);
    // Pointer press and release through the model, watching for a miss to flash.
    void Press(QPoint twips, MouseButton button, int shift);
    void Release(QPoint twips, MouseButton button);
    int FocusedCell() const;
    void MoveCellFocus(int index);
    void OpenHelp();
    // The pause hides the board and holds the clock; the key or click that resumes does nothing
    // else.
    void Pause();
    void Resume();

    Form1& form_;
    QElapsedTimer since_;  // when misses happen, to pace their flashes
    aids::Aids aids_;
    AidMarks aidMarks_;
    ScreenNames names_;
    MissBox missBox_;
    PointerShapes pointers_;
    PictureCache cache_;
    ControlWidgets widgets_;
    Geometry geometry_;
    QSize laidOut_;  // the size the controls were last placed for

    HeldKeyFilter heldKeys_;
    FocusRing* focusRing_;
    PauseVeil* veil_;
    HelpWindow* help_ = nullptr;  // made when first asked for

    GameClock clock_;
    QTimer flash_;
    QTimer wave_;
    std::optional<std::int64_t> flashShown_;  // the start of the last flash the timer was set for
    int inputDepth_ = 0;
};

}  // namespace jikaban::ui
