// A button's caption as one run of glyphs, where drawText would place them.
#include "button_captions.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace jikaban::ui {
namespace {

// Kana, kanji and symbols: no kerning or ligature between them for shaping to add, and no
// mnemonic ampersand. Latin letters, digits and spaces go to drawText.
bool DrawnAsRun(const QString& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x2000 && !c.isSurrogate() && !c.isSpace();
    });
}

}  // namespace

void ButtonCaptionStyle::drawItemText(QPainter* painter, const QRect& rect, int alignment,
                                      const QPalette& palette, bool enabled, const QString& text,
                                      QPalette::ColorRole textRole) const {
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    if ((alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignHCenter) != 0 ||
        (alignment & centred) != centred || !DrawnAsRun(text)) {
        QProxyStyle::drawItemText(painter, rect, alignment, palette, enabled, text, textRole);
        return;
    }
    const QRawFont face = QRawFont::fromFont(painter->font());
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0)) {
        QProxyStyle::drawItemText(painter, rect, alignment, palette, enabled, text, textRole);
        return;
    }
    const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double advance = 0;
    for (const QPointF& a : advances) {
        positions.append(QPointF(advance, face.ascent()));
        advance += a.x();
    }
    // As drawText sets a single line: the leading above it rounded up to a whole pixel, the line
    // centred on its advance and its height.
    const double lineTop = std::ceil(std::max(0.0, face.leading()));
    const double height = lineTop + face.ascent() + face.descent();
    const QRectF box((rect.width() - advance) / 2, (rect.height() - height) / 2, advance, height);
    // drawText clips a caption standing out of its rectangle; such a one it draws itself.
    if (!QRectF(0, 0, rect.width(), rect.height()).contains(box.adjusted(-2, -2, 2, 2))) {
        QProxyStyle::drawItemText(painter, rect, alignment, palette, enabled, text, textRole);
        return;
    }
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // The pen as the Fusion style sets it for its text.
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole) {
        painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    }
    painter->drawGlyphRun(QPointF(rect.x() + box.x(), rect.y() + box.y() + lineTop), run);
    painter->setPen(saved);
}

}  // namespace jikaban::ui
