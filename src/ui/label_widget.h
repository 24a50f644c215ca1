// The real widget for a label: its caption drawn as designed, in the designed colours.
#pragma once

#include <QImage>
#include <QLabel>
#include <optional>
#include <vector>

#include "caption_pictures.h"
#include "laid_out_captions.h"
#include "line_breaking.h"
#include "window/controls.h"
#include "window/layout.h"

namespace jikaban::ui {

// A label drawn as designed: captions that wrap by design (the table's `wrap`) wrap; the others are
// condensed horizontally until they fit on one line rather than lose a character to wrapping. Where
// a caption breaks is decided at the designed size, so it keeps its lines at every scale; a line
// that rounding makes too wide is condensed like a one-line caption.
class LabelWidget : public QLabel {
    Q_OBJECT
public:
    LabelWidget(const Label& label, const layout::ControlDesign& design, QWidget* parent);

    // The caption's font is fitted from the first SetScale on, and again only when the scale,
    // the room or the text changes: measuring a caption means shaping it.
    void SetScale(double scale);
    // A step of a resize by the window's edge: shaping every caption anew at every step costs
    // more than the rest of the step, so the caption is drawn as last laid out, stretched to the
    // label's size, until SetScale lays it out for the size the window rests at. Before the
    // first SetScale it is laid out at once.
    void StretchTo(double scale);
    // Whether the caption is drawn stretched (StretchTo) rather than laid out for its size.
    bool Stretched() const { return stretched_; }
    // The width, in twips from the label's left edge, that a one-line caption may use: less
    // than the label where a button lies over its end.
    void SetRoom(int twips);
    // Refreshes the text and colours from the model.
    void Sync();
    // Horizontal stretch applied to fit one line, in percent (100: none).
    int Stretch() const { return font().stretch() == 0 ? 100 : font().stretch(); }
    // The caption's lines as drawn.
    const std::vector<TextLine>& Lines() const { return lines_; }
    // The width, in twips, the caption is broken or condensed in.
    int Room() const { return room_; }
    // Whether the lines are those laid out ahead of time (laid_out_captions.h), the face they
    // were laid out in being the one found.
    bool LaidOutAhead() const { return laidOut_ != nullptr; }

    // The caption drawn as text, as the window draws it where no picture stands for it
    // (caption_pictures.h).
    QImage DrawnAsText() const;
    // The picture standing for the caption as it is now, or none.
    const CaptionPicture* Pictured() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawCaption(QPainter& p) const;
    void FitFont();
    // Lays the caption out for the scale it was stretched to.
    void EndStretch();
    QFont FittedFont() const;
    void BreakCaption();

    const Label& label_;
    const layout::ControlDesign& design_;
    double scale_ = 1.0;  // the font is fitted for
    int room_ = 0;
    bool fitted_ = false;
    std::vector<TextLine> lines_;  // at the designed size
    QString brokenText_;           // the text lines_ were made from
    int brokenRoom_ = -1;
    // Lines laid out ahead of time are taken until the fitted font shows its face, once.
    const LaidOutCaption* laidOut_ = nullptr;
    std::optional<bool> inLaidOutFace_;
    // While stretched: the caption's ink as drawn at scale_, where it lies in the label (in
    // fractions of its width and height), and the scale it is shown at.
    bool stretched_ = false;
    QImage lastLaidOut_;
    QRectF inkBox_;
    double stretchedScale_ = 1.0;
};

// A caption's lines at the designed size, measured and broken as the label's design says: in
// lines no wider than `room` twips where it wraps, otherwise on one line however wide.
std::vector<TextLine> DesignLines(const QString& text, const layout::ControlDesign& design,
                                  int room);

}  // namespace jikaban::ui
