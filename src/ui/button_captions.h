// Button captions drawn as one run of glyphs from the font's own face.
#pragma once

#include <QProxyStyle>

namespace jikaban::ui {

// The application's style, but a one-line caption of kana, kanji and symbols is drawn as one run
// of glyphs in the font's first face, placed where QPainter::drawText places them: drawText
// shapes each script apart, and at start-up loads a font engine for each of the kanji, the
// katakana and the hiragana of a caption, some 200,000 instructions apiece. Any other caption,
// or one the face lacks a character of, is left to the style.
class ButtonCaptionStyle final : public QProxyStyle {
public:
    void drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override;
};

}  // namespace jikaban::ui
