// Cell names and palette tooltips, from the model and the aids.
#include "names.h"

#include "glyph_text.h"

namespace jikaban::ui {
namespace {

QString KanjiOr(PictureRef picture, const QString& none) {
    const puzzle::GlyphInfo* g = GlyphOf(picture);
    return g != nullptr ? FromUtf8(g->kanji) : none;
}

}  // namespace

QString CellName(int index, PictureRef picture, const QStringList& notes) {
    QString name = QStringLiteral("%1行%2列 %3")
                       .arg(RowOf(index) + 1)
                       .arg(ColumnOf(index) + 1)
                       .arg(KanjiOr(picture, QStringLiteral("空き")));
    if (!notes.isEmpty()) {
        name += QStringLiteral(" メモ ") + notes.join(QLatin1Char(' '));
    }
    return name;
}

QString PaletteToolTip(PictureRef picture, const aids::Progress& progress) {
    const puzzle::GlyphInfo* g = GlyphOf(picture);
    if (g == nullptr) {
        return {};
    }
    QString tip = QStringLiteral("%1（%2）").arg(FromUtf8(g->kanji), FromUtf8(g->readings));
    if (progress.needed > 0) {
        tip += QStringLiteral("\nあと%1個").arg(progress.needed - progress.placed);
    }
    return tip;
}

void ScreenNames::Apply(const Form1& form, const aids::Derived& derived,
                        const aids::PlayerState& player, const ControlWidgets& widgets) {
    for (int i = 0; i < kCellCount; ++i) {
        const CellText text{form.Picture1[i].Picture(), player.notes[i]};
        if (text == cellText_[i]) {
            continue;
        }
        cellText_[i] = text;
        QStringList noted;
        for (int k = 0; k < kKanjiCount; ++k) {
            if ((text.notes & (1u << k)) != 0) {
                noted << KanjiOr(form.Picture2[k].Picture(), QString());
            }
        }
        widgets.cells[i]->setAccessibleName(CellName(i, text.picture, noted));
    }
    for (int k = 0; k < kKanjiCount; ++k) {
        const SlotText text{form.Picture2[k].Picture(), derived.progress[k]};
        if (text == slotText_[k]) {
            continue;
        }
        // Qt tells a screen reader of every name set, changed or not: a tile is renamed only
        // for a new kanji, not for each placement of it.
        if (!slotText_[k] || slotText_[k]->picture != text.picture) {
            widgets.palette[k]->setAccessibleName(KanjiOr(text.picture, QString()));
        }
        slotText_[k] = text;
        widgets.palette[k]->setToolTip(PaletteToolTip(text.picture, text.progress));
    }
    const SlotText selection{form.Picture2[kSelectionDisplay].Picture()};
    if (selection != slotText_[kSelectionDisplay]) {
        slotText_[kSelectionDisplay] = selection;
        widgets.palette[kSelectionDisplay]->setAccessibleName(
            QStringLiteral("選択した漢字 %1")
                .arg(KanjiOr(selection.picture, QStringLiteral("なし"))));
    }
}

}  // namespace jikaban::ui
