// Captions broken into lines ahead of time, in the designed face: the window opens without
// measuring them.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "line_breaking.h"
#include "window/controls.h"

namespace jikaban::ui {

struct LaidOutLine {
    std::u16string_view text;
    double width = 0;  // at the designed size, as BreakLines or QFontMetricsF measure it
    // As drawn in the fitted font at the designed size: the glyphs, where each one's pen stands
    // from the line's start, the advance centring goes by and the width of the ink's box.
    std::span<const quint32> glyphs;
    std::span<const double> x;
    double advance = 0;
    double natural = 0;
};

// A caption, not empty, as a label shows it when the window opens: broken at the designed size in
// the room the label is given, and placed glyph by glyph in the font fitted to that room.
struct LaidOutCaption {
    Ctl label;
    int room = 0;  // twips
    std::u16string_view text;
    std::span<const LaidOutLine> lines;
    int stretch = 100;      // of the fitted font the glyphs were placed in
    double baseline = 0;    // from a line's top
    double lineHeight = 0;  // a line's ascent and descent
    bool placed = false;    // false: each line is drawn as text, the glyphs not recorded
};

// The captions laid out ahead of time, and what they were laid out in: the face's family, its
// version and checksum, and the Qt that measured it (FaceIdentity).
std::span<const LaidOutCaption> LaidOutCaptions();
std::u16string_view LaidOutFace();

// What tells one face from another for the captions' widths: the family Qt draws `font` in, the
// revision and checksum of that face's file, and the version of Qt that shapes it.
QString FaceIdentity(const QFont& font);

// Whether `font` is drawn in the face the captions were laid out in. A face's file is the same at
// every size and stretch: the answer is kept for each weight and slant, asked of the font at the
// size of the smaller captions and the text boxes, whose font engine the window loads anyway.
bool InLaidOutFace(const QFont& font);

// The lines of `text` on `label` in `room` twips as laid out ahead of time, or none.
const LaidOutCaption* FindLaidOut(Ctl label, int room, const QString& text);

std::vector<TextLine> LinesOf(const LaidOutCaption& caption);

// Draws a line as placed ahead of time, in the fitted font in `rect` (a line's box in the label),
// where QPainter::drawText would draw its text with `align` and Qt::TextSingleLine.
void DrawLaidOut(QPainter& painter, const LaidOutCaption& caption, const LaidOutLine& line,
                 const QRectF& rect, Qt::Alignment align);

}  // namespace jikaban::ui
