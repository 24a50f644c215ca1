// The game window: real widgets for every designed control, scaled to the window, redrawn as the
// model reports changes. Qt input becomes control events here and nowhere else.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "control_widgets.h"
#include "pictures.h"
#include "window/form.h"

namespace jikaban::ui {

class FormView : public QWidget, public PropertyListener, public Beeper {
    Q_OBJECT
public:
    // The form must outlive the view. The view installs itself as the form's listener and beeper.
    explicit FormView(Form1& form, QWidget* parent = nullptr);
    ~FormView() override;

    // The designed client area at 100 %, in pixels.
    static QSize DesignSize();
    // Pixels per designed pixel, and where the scaled design starts inside the window.
    double Scale() const { return scale_; }
    QPoint Origin() const { return origin_; }

    // The widget standing for a control (nullptr for the timer or an unknown id).
    QWidget* WidgetFor(ControlId id) const;
    PictureBoxWidget* Cell(int index) const { return cells_[index]; }
    PictureBoxWidget* Overlay(int index) const { return overlays_[index]; }
    PictureBoxWidget* PaletteSlot(int index) const { return palette_[index]; }
    LabelWidget* LabelFor(Ctl name) const;
    QLineEdit* TextBoxFor(Ctl name) const;
    QPushButton* ButtonFor(Ctl name) const;

    // The miss flash lasts this long; the flash timer ends it.
    static constexpr int kFlashMs = 300;
    const QTimer& FlashTimer() const { return flash_; }
    const QTimer& GameTimer() const { return timer_; }
    // Ends the miss flash now (what the flash timer does when it fires).
    void EndFlash();

    // Tooltip of a palette slot: its kanji, readings, and how many are still to be placed.
    QString PaletteToolTip(int slot) const;
    // For a palette slot: how many answer cells want its kanji, and how many already hold it.
    std::pair<int, int> Progress(int slot) const;

    void PropertyChanged(ControlId id, Prop prop) override;
    void Beep() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Relayout();
    void SyncTimer();
    void SyncTextBox(Ctl name);
    void SyncButton(Ctl name);
    void ScheduleRings();
    void UpdateRings();
    QPoint ToTwips(QPointF pos) const;
    // Pointer press and release through the model, watching for a miss to flash.
    void Press(QPoint twips, MouseButton button, int shift);
    void Release(QPoint twips, MouseButton button);
    int FocusedCell() const;
    void MoveCellFocus(int index);
    QRect Place(const layout::Rect& twips, bool child) const;

    Form1& form_;
    PictureCache cache_;
    double scale_ = 1.0;
    QPoint origin_;
    QSize laidOut_;  // the size the controls were last placed for

    std::array<PictureBoxWidget*, 81> cells_{};
    std::array<PictureBoxWidget*, 81> overlays_{};
    std::array<PictureBoxWidget*, 10> palette_{};
    std::vector<std::pair<const layout::ControlDesign*, QWidget*>> widgets_;

    QTimer timer_;
    QTimer flash_;
    int flashCell_ = -1;
    // What each palette tile's tooltip and accessible name were last made from (slot 9: the
    // selection display's name): they are rebuilt, and announced, only when this changes.
    struct SlotText {
        PictureRef picture;
        int needed = -1;
        int placed = -1;
        friend bool operator==(const SlotText&, const SlotText&) = default;
    };
    std::array<std::optional<SlotText>, 10> slotText_{};
    int focusCell_ = 0;  // the one cell that takes keyboard focus
};

}  // namespace jikaban::ui
