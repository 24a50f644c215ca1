// Shared references to the game's compiled-in pictures; the model never looks inside one.
#pragma once

#include <cstdint>

namespace jikaban {

// Assigning a box's picture makes it show the same image as the source, so a picture is a
// small value naming one image: 0 is "no picture", 1 to 9 are glyph set 1 in slot order,
// 10 to 18 glyph set 2, and 19 the decorative picture. The front end maps ids to pixels.
class PictureRef {
public:
    constexpr PictureRef() = default;

    static constexpr int kGlyphSets = 2;
    static constexpr int kSlots = 9;

    // set is 0 or 1, slot 0 to 8.
    static constexpr PictureRef Glyph(int set, int slot) {
        return PictureRef(static_cast<std::uint8_t>(1 + set * kSlots + slot));
    }
    static constexpr PictureRef Decoration() { return PictureRef(kDecorationId); }

    constexpr bool IsNone() const { return id_ == 0; }
    constexpr bool IsGlyph() const { return id_ >= 1 && id_ < kDecorationId; }
    constexpr bool IsDecoration() const { return id_ == kDecorationId; }
    // Only meaningful for a glyph.
    constexpr int GlyphSet() const { return (id_ - 1) / kSlots; }
    constexpr int GlyphSlot() const { return (id_ - 1) % kSlots; }
    constexpr std::uint8_t Id() const { return id_; }

    friend constexpr bool operator==(PictureRef, PictureRef) = default;

private:
    static constexpr std::uint8_t kDecorationId = 1 + kGlyphSets * kSlots;
    constexpr explicit PictureRef(std::uint8_t id) : id_(id) {}
    std::uint8_t id_ = 0;
};

}  // namespace jikaban
