// Cell names and palette tooltips, from the model and the aids.
#include "names.h"

#include "glyph_text.h"

namespace jikaban::ui {
namespace {

// Falls back to `none` when the picture has no glyph, so each caller picks its own word for a cell
// or tile without a kanji.
QString KanjiOr(PictureRef picture, const QString& none) {
    const puzzle::GlyphInfo* g = GlyphOf(picture);
    return g != nullptr ? FromUtf8(g->kanji) : none;
}

// RowOf and ColumnOf count from zero, so the cell at row 0, column 0 is named 「1行1列」.
QString Place(int index) {
    return QStringLiteral("%1行%2列").arg(RowOf(index) + 1).arg(ColumnOf(index) + 1);
}

ScreenNames::CellText TextOf(int index, const Form1& form, const aids::Derived& derived,
                             const aids::PlayerState& player) {
    // An ended board shows its empty cells shut, with no notes.
    if (derived.veiled[index]) {
        return {form.Picture1[index].Picture(), CellStanding::Ended};
    }
    return {form.Picture1[index].Picture(),
            player.given[index] ? CellStanding::Given : CellStanding::Open, player.notes[index],
            derived.noteConflicts[index]};
}

QString NameOf(int index, const ScreenNames::CellText& text, const Form1& form) {
    QStringList noted;
    for (int k = 0; k < kKanjiCount; ++k) {
        // Bit k of the note set stands for palette slot k: notes 0b101 with conflicts 0b100 list
        // the kanji of slots 0 and 2, the second followed by 「（重複）」.
        if ((text.notes & (1u << k)) != 0) {
            const QString kanji = KanjiOr(form.Picture2[k].Picture(), QString());
            noted << ((text.conflicts & (1u << k)) != 0 ? kanji + QStringLiteral("（重複）")
                                                        : kanji);
        }
    }
    return CellName(index, text.picture, text.standing, noted);
}

}  // namespace

// A cell with no glyph reads 「空き」, or 「終了」 when ended; the given mark comes before any notes.
QString CellName(int index, PictureRef picture, CellStanding standing, const QStringList& notes) {
    const QString empty =
        standing == CellStanding::Ended ? QStringLiteral("終了") : QStringLiteral("空き");
    QString name = Place(index) + QLatin1Char(' ') + KanjiOr(picture, empty);
    if (standing == CellStanding::Given) {
        name += QStringLiteral(" 初めから");
    }
    if (!notes.isEmpty()) {
        name += QStringLiteral(" メモ ") + notes.join(QLatin1Char(' '));
    }
    return name;
}

QString CellNameNow(int index, const Form1& form, const aids::Derived& derived,
                    const aids::PlayerState& player) {
    return NameOf(index, TextOf(index, form, derived, player), form);
}

QString PaletteToolTip(PictureRef picture, const aids::Progress& progress) {
    const puzzle::GlyphInfo* g = GlyphOf(picture);
    if (g == nullptr) {
        return {};
    }
    QString tip = QStringLiteral("%1（%2）").arg(FromUtf8(g->kanji), FromUtf8(g->readings));
    // A count of zero or less, such as the unset {-1, -1}, leaves the second line out; needed 9
    // with 4 placed reads 「あと5個」.
    if (progress.needed > 0) {
        tip += QStringLiteral("\nあと%1個").arg(progress.needed - progress.placed);
    }
    return tip;
}

// Every cache starts empty or at its default, so the first call names every cell and tile, and
// later calls touch only those whose parts differ from what was last named.
void ScreenNames::Apply(const Form1& form, const aids::Derived& derived,
                        const aids::PlayerState& player, const ControlWidgets& widgets) {
    for (int i = 0; i < kCellCount; ++i) {
        const CellText text = TextOf(i, form, derived, player);
        if (text != cellText_[i]) {
            cellText_[i] = text;
            widgets.cells[i]->setAccessibleName(NameOf(i, text, form));
        }
    }
    // The answer shows and hides as a whole: while it is hidden, and was when last named, as
    // through nearly all of a game, its pieces need no look.
    const bool answerShown = form.Picture3[0].Visible();
    // Just after the answer hides, one more pass runs with answerShown false, setting each piece
    // back to no picture and the plain name 解答; after that the loop is skipped.
    if (answerShown || answerNamed_) {
        answerNamed_ = answerShown;
        for (int i = 0; i < kCellCount; ++i) {
            const PictureBox& answer = form.Picture3[i];
            // A hidden piece counts as no picture, which matches the array's default, so a piece
            // that has never shown keeps the name it was built with.
            const PictureRef shown = answer.Visible() ? answer.Picture() : PictureRef();
            if (shown == answerText_[i]) {
                continue;
            }
            answerText_[i] = shown;
            const QString kanji = KanjiOr(shown, QString());
            widgets.overlays[i]->setAccessibleName(
                kanji.isEmpty() ? QStringLiteral("解答")
                                : QStringLiteral("解答 %1 %2").arg(Place(i), kanji));
        }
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
        // The tooltip is rebuilt on any change, progress included, while the name above follows
        // the picture alone.
        widgets.palette[k]->setToolTip(PaletteToolTip(text.picture, text.progress));
    }
    // Built with the unset progress, so only a change of picture renames the selection display; an
    // empty selection reads 「なし」.
    const SlotText selection{form.Picture2[kSelectionDisplay].Picture()};
    if (selection != slotText_[kSelectionDisplay]) {
        slotText_[kSelectionDisplay] = selection;
        widgets.palette[kSelectionDisplay]->setAccessibleName(
            QStringLiteral("選択した漢字 %1")
                .arg(KanjiOr(selection.picture, QStringLiteral("なし"))));
    }
}

}  // namespace jikaban::ui
