// Cell names and palette tooltips, from the model and the aids.
#include "names.h"

namespace jikaban::ui {

QString CellName(int index, PictureRef picture, const QStringList& notes) {
    const puzzle::GlyphInfo* g = GlyphOf(picture);
    QString name = QStringLiteral("%1行%2列 %3")
                       .arg(index / 9 + 1)
                       .arg(index % 9 + 1)
                       .arg(g != nullptr ? FromUtf8(g->kanji) : QStringLiteral("空き"));
    if (!notes.isEmpty()) {
        name += QStringLiteral(" メモ ") + notes.join(QLatin1Char(' '));
    }
    return name;
}

QString PaletteToolTip(const Form1& form, const aids::Aids& aids, int slot) {
    const puzzle::GlyphInfo* g = GlyphOf(form.Picture2[slot].Picture());
    if (g == nullptr) {
        return {};
    }
    QString tip = QStringLiteral("%1（%2）").arg(FromUtf8(g->kanji), FromUtf8(g->readings));
    const aids::Progress progress = aids.SlotProgress(slot);
    if (progress.needed > 0) {
        tip += QStringLiteral("\nあと%1個").arg(progress.needed - progress.placed);
    }
    return tip;
}

}  // namespace jikaban::ui
