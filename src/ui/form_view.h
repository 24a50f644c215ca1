// The game window: it coordinates the widgets built for every designed control, their geometry,
// the input translated into control events, the model's changes and the player aids.
#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "aid_painting.h"
#include "aids/aids.h"
#include "focus_ring.h"
#include "game_clock.h"
#include "geometry.h"
#include "help_window.h"
#include "label_widget.h"
#include "picture_box_widget.h"
#include "pictures.h"
#include "window/form.h"
#include "window_builder.h"

namespace jikaban::ui {

class FormView : public QWidget, public PropertyListener {
    Q_OBJECT
public:
    // The form must outlive the view. The view installs itself as the form's listener.
    explicit FormView(Form1& form, QWidget* parent = nullptr);
    ~FormView() override;

    // The designed client area at 100 %, in pixels.
    static QSize DesignSize() { return Geometry::DesignSize(); }
    // Pixels per designed pixel, and where the scaled design starts inside the window.
    double Scale() const { return geometry_.Scale(); }
    QPoint Origin() const { return geometry_.Origin(); }

    // The widget standing for a control (nullptr for the timer or an unknown id).
    QWidget* WidgetFor(ControlId id) const { return widgets_.For(id); }
    PictureBoxWidget* Cell(int index) const { return widgets_.cells[index]; }
    PictureBoxWidget* Overlay(int index) const { return widgets_.overlays[index]; }
    PictureBoxWidget* PaletteSlot(int index) const { return widgets_.palette[index]; }
    LabelWidget* LabelFor(Ctl name) const { return widgets_.Label(name); }
    QLineEdit* TextBoxFor(Ctl name) const { return widgets_.TextBox(name); }
    QPushButton* ButtonFor(Ctl name) const { return widgets_.Button(name); }
    const aids::Aids& PlayerAids() const { return aids_; }
    const FocusRing& ControlFocusRing() const { return *focusRing_; }
    // The help window, once F1 has opened it.
    const HelpWindow* Help() const { return help_; }

    // The miss flash lasts this long; the flash timer ends it.
    static constexpr int kFlashMs = aids::Aids::kFlashMs;
    const QTimer& FlashTimer() const { return flash_; }
    const QTimer& GameTimer() const { return clock_.Timer(); }
    GameClock& Clock() { return clock_; }
    // Ends the miss flash now (what the flash timer does when it fires).
    void EndFlash();

    // Tooltip of a palette slot: its kanji, readings, and how many are still to be placed.
    QString PaletteToolTip(int slot) const;

    void PropertyChanged(ControlId id, Prop prop) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    void ShowAids();
    void ButtonClicked(ControlId id);
    // Pointer press and release through the model, watching for a miss to flash.
    void Press(QPoint twips, MouseButton button, int shift);
    void Release(QPoint twips, MouseButton button);
    int FocusedCell() const;
    void MoveCellFocus(int index);
    void ToggleNote(int cell, int slot);
    void OpenHelp();

    Form1& form_;
    aids::Aids aids_;
    AidPainter aidPainter_;
    PictureCache cache_;
    ControlWidgets widgets_;
    Geometry geometry_;
    QSize laidOut_;  // the size the controls were last placed for

    FocusRing* focusRing_;
    HelpWindow* help_ = nullptr;  // made when first asked for

    GameClock clock_;
    QTimer flash_;
    QElapsedTimer since_;  // when misses happen, to pace their flashes
};

}  // namespace jikaban::ui
