// The help window F1 opens: how to play, what a miss is, the clock and the pause, each of the
// board's marks drawn beside what it means, the keys, and the current problem's kanji with their
// readings. It never holds up the game.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QMargins>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "aid_painting.h"
#include "pictures.h"
#include "window/form.h"

class QScrollArea;

namespace jikaban::ui {

// One of the board's marks as the help draws it: on a tile holding a palette kanji or on an
// empty cell, beside what it means.
struct HelpMark {
    int slot;  // the palette slot whose kanji the tile shows, or -1 for an empty cell
    TileMarks marks;
    const char* words;
};
// Every mark the help lists, in its order.
std::span<const HelpMark> HelpMarks();

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // The form, the picture cache and the note legend must outlive the window. `parent` is the
    // game's view: the help is drawn at its scale and opens beside its window. `pause` pauses
    // the game, for the pause keys pressed here.
    HelpWindow(const Form1& form, PictureCache& cache, const NoteLegend& legend,
               std::function<void()> pause, QWidget* parent);

    // Shows the window with the palette's kanji, at the game's scale or narrower, whole on the
    // screen and beside the game's window where there is room.
    void Open();
    // Takes the palette's kanji again if the window is open: the view calls it whenever the
    // palette changes, so that a new game's kanji show without reopening.
    void Refresh();
    // Everything the window says, in the order it says it.
    QString Text() const;
    // The drawn samples of the board's marks, in the order the window lists them.
    const std::vector<QWidget*>& MarkSamples() const { return samples_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Builds the texts with the palette's kanji; false when they are those shown already.
    bool Fill();
    // Lays the page out at `scale` and returns the client size it takes, no taller than
    // `roomHeight`: a taller page scrolls.
    QSize LayOut(double scale, int roomHeight);
    // Where the window goes inside the frame the manager adds: sized to the screen, beside the
    // game's window.
    QRect FittedBesideGame(QMargins frame);

    const Form1& form_;
    PictureCache& cache_;
    const NoteLegend& legend_;
    std::function<void()> pause_;
    QScrollArea* scroll_;
    QWidget* page_;
    QLabel* rules_;
    QLabel* keys_;
    std::vector<QLabel*> markTexts_;
    std::vector<QWidget*> samples_;
    QString kanji_;  // the table rows shown
};

}  // namespace jikaban::ui
