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
    // `parent` is the game's window: the help is drawn at its scale and opens beside it.
    HelpWindow(const Form1& form, QWidget* parent);

    // Shows the window with the palette's kanji, at the game window's scale or smaller, whole
    // on the screen and beside the game window where there is room.
    void Open();
    // Takes the palette's kanji again if the window is open: the view calls it whenever the
    // palette changes, so that a new game's kanji show without reopening.
    void Refresh();
    const QLabel& Text() const { return *text_; }

private:
    // Builds the text with the palette's kanji; false when they are those shown already.
    bool TakeKanji();
    // The text laid out at `scale`: its font, and the client size it takes.
    QSize LayOut(double scale);
    // Sizes the window to the screen and places it beside the game window.
    void FitBesideGame();

    const Form1& form_;
    QLabel* text_;
    QString kanji_;  // the table rows shown
};

}  // namespace jikaban::ui
