// Line breaking for the captions that wrap, by the rules of Japanese typesetting.
#pragma once

#include <QFont>
#include <QString>
#include <vector>

namespace jikaban::ui {

struct TextLine {
    QString text;  // without the spaces the line ended on
    double width = 0;
};

enum class LineFill {
    Greedy,  // each line as full as it goes: running text
    Even,    // as few lines as Greedy, as even in length as they can be: a short message
};

// Breaks `text` into lines no wider than `width` pixels in `font`, wherever Unicode allows a
// break (which keeps closing punctuation and small kana off the start of a line and opening
// brackets off its end) except inside a run of letters and digits (「９Ｘ９」, 「１０」) or of
// katakana (「ブロック」). A piece wider than `width` that has no break gets a line of its own.
std::vector<TextLine> BreakLines(const QString& text, const QFont& font, double width,
                                 LineFill fill);

}  // namespace jikaban::ui
