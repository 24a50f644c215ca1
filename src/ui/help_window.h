// The help window F1 opens: how to play, the mouse and the keys, and the current problem's kanji
// with their readings. It never holds up the game.
#pragma once

#include <QDialog>
#include <QLabel>

#include "window/form.h"

namespace jikaban::ui {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    HelpWindow(const Form1& form, QWidget* parent);

    // Shows the window, its kanji those of the palette now.
    void Open();
    const QLabel& Text() const { return *text_; }

private:
    const Form1& form_;
    QLabel* text_;
};

}  // namespace jikaban::ui
