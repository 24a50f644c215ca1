// Turning the aids' state into each tile's marks.
#include "aid_marks.h"

#include "appearance.h"
#include "glyph_text.h"

namespace jikaban::ui {

// Slot colours are read from the form each call, while cell and palette marks come only from the
// aids' state and are handed to every tile.
void AidMarks::Apply(const Form1& form, const aids::Derived& derived,
                     const aids::PlayerState& player, const ControlWidgets& widgets) {
    bool legendChanged = false;
    for (int k = 0; k < kKanjiCount; ++k) {
        // Remade only when the palette changes: this runs after every input.
        if (legendPictures_[k] == form.Picture2[k].Picture() && legend_.colours[k].isValid()) {
            continue;
        }
        legendPictures_[k] = form.Picture2[k].Picture();
        legend_.colours[k] = ToQColor(form.Picture2[k].BackColor());
        const puzzle::GlyphInfo* g = GlyphOf(legendPictures_[k]);
        // A picture GlyphOf does not recognise leaves that slot's legend kanji empty.
        legend_.kanji[k] = g != nullptr ? FromUtf8(g->kanji) : QString();
        legendChanged = true;
    }
    if (legendChanged) {
        // The board is told once, however many slots changed.
        widgets.board->LegendChanged();
    }
    for (int i = 0; i < kCellCount; ++i) {
        TileMarks m;
        m.cursor = derived.cursorShown && i == player.cursor;
        m.highlight = derived.highlighted[i];
        m.flash = i == player.flashCell;
        m.given = player.given[i];
        m.veil = derived.veiled[i];
        m.wave = derived.waveLit[i];
        m.crowned = derived.crowned[i];
        m.tint = derived.tinted[i];
        m.notes = player.notes[i];
        m.conflicts = derived.noteConflicts[i];
        // The overlay's marks carry only the highlight; every other field keeps its default.
        TileMarks o;
        o.highlight = derived.overlayHighlighted[i];
        widgets.board->SetMarks(i, m, o);
    }
    for (int k = 0; k < kKanjiCount; ++k) {
        TileMarks m;
        m.done = derived.progress[k].Done();
        // Each slot is compared with framedSlot, so a value outside 0 to 8 frames no tile.
        m.chosen = derived.framedSlot == k;
        widgets.palette[k]->SetMarks(m);
    }
}

}  // namespace jikaban::ui
