// The help window F1 opens: how to play, what a miss is, the clock and the pause, each of the
// board's marks drawn beside what it means, the keys, and the current problem's kanji with their
// readings. It never holds up the game.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <span>
#include <vector>

#include "aid_painting.h"
#include "pictures.h"
#include "window/form.h"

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
    // The form, the picture cache and the note legend must outlive the window.
    HelpWindow(const Form1& form, PictureCache& cache, const NoteLegend& legend, QWidget* parent);

    // Shows the window, its kanji those of the palette now.
    void Open();
    // Everything the window says, in the order it says it.
    QString Text() const;
    // The drawn samples of the board's marks, in the order the window lists them.
    const std::vector<QWidget*>& MarkSamples() const { return samples_; }

private:
    void Fill();

    const Form1& form_;
    PictureCache& cache_;
    const NoteLegend& legend_;
    QLabel* rules_;
    QLabel* keys_;
    std::vector<QLabel*> markTexts_;
    std::vector<QWidget*> samples_;
};

}  // namespace jikaban::ui
