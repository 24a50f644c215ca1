// The XSettings property parsed as another client may have written it: well formed in either byte
// order, cut short at every length, or wrong in each field a careless daemon could get wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ui/desktop/xsettings.h"

namespace jikaban::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes a settings block field by field, in the byte order asked for.
class Block {
public:
    // The header is 12 bytes. It holds the byte-order byte (1 for big-endian, 0 for little), three
    // zero bytes, the serial, then the count. The count is written as given and never matched
    // against the settings appended later. That lets malformed cases claim more settings than they
    // hold. The first setting's type byte sits at offset 12.
    explicit Block(bool bigEndian, std::uint32_t count) : big_(bigEndian) {
        bytes_ = {std::uint8_t(big_ ? 1 : 0), 0, 0, 0};
        Card(4, 7);  // the owner's serial
        Card(4, count);
    }
    // Appends the low width bytes of value, most significant first when big-endian. Card(2,
    // 0x1234) writes 0x12 0x34 big-endian and 0x34 0x12 little-endian. Higher bits are dropped, so
    // Card(1, 0x1ff) writes only 0xff.
    Block& Card(int width, std::uint32_t value) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (big_ ? width - 1 - i : i);
            bytes_.push_back(std::uint8_t(value >> shift));
        }
        return *this;
    }
    // Zeros fill the text out to the next multiple of four. "Adwaita" (7 bytes) gets one, since (4
    // - 7 % 4) % 4 is 1, and a 4-byte text gets none.
    Block& Padded(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.resize(bytes_.size() + (4 - text.size() % 4) % 4, 0);
        return *this;
    }
    // Each setting opens with its type byte, an unused zero byte, the 2-byte name length and the
    // padded name, then the 4-byte serial.
    Block& Head(std::uint8_t type, const std::string& name) {
        Card(1, type).Card(1, 0).Card(2, std::uint32_t(name.size())).Padded(name);
        return Card(4, 3);  // the serial it last changed at
    }
    Block& Integer(const std::string& name, std::int32_t v) {
        // A negative value goes out as its two's-complement bits, so -5 is the CARD32 0xfffffffb,
        // which the parser must read back as a signed -5.
        return Head(0, name).Card(4, std::uint32_t(v));
    }
    Block& String(const std::string& name, const std::string& v) {
        return Head(1, name).Card(4, std::uint32_t(v.size())).Padded(v);
    }
    // The CARD16s go out as red, blue, green, alpha. Green and blue are given different values, so
    // a parser that swapped them fails the comparison in ReadsEveryKindInBothByteOrders.
    Block& Color(const std::string& name, XSettingColor c) {
        return Head(2, name).Card(2, c.red).Card(2, c.blue).Card(2, c.green).Card(2, c.alpha);
    }
    Bytes bytes() const { return bytes_; }

private:
    bool big_;
    Bytes bytes_;
};

// The well-formed reference block: one setting of each type and a count of 3 that matches them,
// reused by the cut-short and random-damage tests.
Block ThreeKinds(bool bigEndian) {
    Block b(bigEndian, 3);
    b.Integer("Net/DoubleClickTime", 250)
        .String("Net/ThemeName", "Adwaita-dark")
        .Color("Gtk/Accent", {0x1234, 0x5678, 0x9abc, 0xffff});
    return b;
}

TEST(XSettingsParse, ReadsEveryKindInBothByteOrders) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const auto parsed = ParseXSettings(ThreeKinds(big).bytes());
        ASSERT_TRUE(parsed.has_value());
        const XSettingsMap expected{
            {"Net/DoubleClickTime", std::int32_t{250}},
            {"Net/ThemeName", std::string("Adwaita-dark")},
            {"Gtk/Accent", XSettingColor{0x1234, 0x5678, 0x9abc, 0xffff}},
        };
        EXPECT_EQ(*parsed, expected);
    }
    // A single big-endian integer, so the sign has to survive the other byte order too.
    const auto negative = ParseXSettings(Block(true, 1).Integer("N", -5).bytes());
    ASSERT_TRUE(negative.has_value());
    EXPECT_EQ(negative->at("N"), XSettingValue(std::int32_t{-5}));
    // A count of 0 with nothing after it is well formed and parses to an empty map, unlike the
    // zero-byte input the malformed cases refuse.
    const auto none = ParseXSettings(Block(false, 0).bytes());
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(XSettingsParse, RefusesEveryCutShortBlock) {
    for (const bool big : {false, true}) {
        const Bytes whole = ThreeKinds(big).bytes();
        // Each prefix, from zero bytes to one short of the whole, must be refused, even one ending
        // exactly between two settings, because the count of 3 then promises more than the bytes
        // hold.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            EXPECT_FALSE(ParseXSettings({whole.data(), n}).has_value()) << n << " bytes";
        }
    }
}

TEST(XSettingsParse, RefusesMalformedBlocks) {
    auto withByte = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    auto extended = [](Bytes b, Bytes tail) {
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // One little-endian integer setting, so offset 12 is its type byte. Setting byte 0 to 1 makes
    // the count bytes 01 00 00 00 read as 0x01000000 settings.
    const Bytes good = Block(false, 1).Integer("Net/CursorBlinkTime", 1200).bytes();
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no bytes", {}},
        {"byte order neither 0 nor 1", withByte(good, 0, 2)},
        {"an unknown type", withByte(good, 12, 3)},
        {"more settings counted than held", Block(false, 2).Integer("A", 1).bytes()},
        {"a count of 2^32 - 1 and nothing after", Block(false, 0xffffffffu).bytes()},
        {"bytes left after the last setting", extended(good, {0, 0, 0, 0})},
        {"a name longer than the block", Block(false, 1)
                                             .Card(1, 0)
                                             .Card(1, 0)
                                             .Card(2, 0xffff)
                                             .Padded("A")
                                             .Card(4, 0)
                                             .Card(4, 1)
                                             .bytes()},
        {"a string of 2^32 - 1 bytes",
         Block(false, 1).Head(1, "Net/ThemeName").Card(4, 0xffffffffu).Padded("x").bytes()},
        {"a string without its padding",
         [] {
             // "Adwaita" is 7 bytes, so its one padding zero is the block's last byte; dropping it
             // leaves the string whole but unpadded.
             Bytes b = Block(false, 1).String("Net/ThemeName", "Adwaita").bytes();
             b.pop_back();
             return b;
         }()},
        {"big-endian lengths read as little-endian", withByte(good, 0, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseXSettings(c.bytes).has_value()) << c.what;
    }
}

// Two settings share one name in a block counting 2; only the value that came first in the block
// may survive.
TEST(XSettingsParse, KeepsTheFirstOfTwoSettingsOfOneName) {
    const auto parsed = ParseXSettings(Block(false, 2)
                                           .Integer("Net/DoubleClickTime", 300)
                                           .Integer("Net/DoubleClickTime", 900)
                                           .bytes());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->at("Net/DoubleClickTime"), XSettingValue(std::int32_t{300}));
}

// Random damage to a good block: whatever comes out, reading it stays inside the data (the
// sanitizer build checks that) and a block that parses holds no more settings than it counts.
TEST(XSettingsParse, SurvivesRandomDamage) {
    // A fixed seed, so a failing round comes back with the same damage on the next run.
    std::mt19937 random(20261213);
    for (const bool big : {false, true}) {
        const Bytes whole = ThreeKinds(big).bytes();
        for (int round = 0; round < 4000; ++round) {
            Bytes damaged = whole;
            // One to four bytes are overwritten at random places. In about one round of three the
            // block is also cut to a random length below its own.
            const int hits = 1 + int(random() % 4);
            for (int i = 0; i < hits; ++i) {
                damaged[random() % damaged.size()] = std::uint8_t(random());
            }
            if (random() % 3 == 0) {
                damaged.resize(random() % damaged.size());
            }
            const auto parsed = ParseXSettings(damaged);
            if (parsed) {
                // Three is the count ThreeKinds writes, and no parse may give more entries even
                // when the damage lands on the count field.
                EXPECT_LE(parsed->size(), 3U);
            }
        }
    }
}

// Fields are compared in this order: double-click time, cursor flash time, caret rest time, event
// sounds. The blink timeout is in seconds and comes out in milliseconds: 10 gives 10'000. A
// timeout of 2'147'484 s would be 2'147'484'000 ms, past the largest int, so it and anything
// longer give the largest int. Net/CursorBlink 0, or a timeout of 0, gives a flash time of 0.
// Double-click times are taken only in 1..10'000 and blink times in 1..60'000. Values of the wrong
// type are left unset.
TEST(XSettingsFollowed, TakesTheGamesSettingsAndIgnoresBrokenOnes) {
    const struct {
        const char* what;
        XSettingsMap settings;
        DesktopXSettings expected;
    } cases[] = {
        {"none published", {}, {}},
        {"a GNOME session",
         {{"Net/DoubleClickTime", 250},
          {"Net/CursorBlink", 1},
          {"Net/CursorBlinkTime", 1000},
          {"Gtk/CursorBlinkTimeout", 10},
          {"Net/EnableEventSounds", 1}},
         {250, 1000, 10'000, true}},
        {"blinking off wins over its time",
         {{"Net/CursorBlink", 0}, {"Net/CursorBlinkTime", 1000}, {"Net/EnableEventSounds", 0}},
         {std::nullopt, 0, std::nullopt, false}},
        {"a blink timeout of zero is a caret that does not blink",
         {{"Net/CursorBlink", 1}, {"Net/CursorBlinkTime", 1000}, {"Gtk/CursorBlinkTimeout", 0}},
         {std::nullopt, 0, std::nullopt, std::nullopt}},
        {"the longest blink timeout a timer holds in whole seconds",
         {{"Gtk/CursorBlinkTimeout", 2'147'483}},
         {std::nullopt, std::nullopt, 2'147'483'000, std::nullopt}},
        {"GNOME's never, and anything past a timer's reach, waits as long as a timer can",
         {{"Gtk/CursorBlinkTimeout", 2'147'484}},
         {std::nullopt, std::nullopt, std::numeric_limits<int>::max(), std::nullopt}},
        {"never",
         {{"Gtk/CursorBlinkTimeout", std::numeric_limits<std::int32_t>::max()}},
         {std::nullopt, std::nullopt, std::numeric_limits<int>::max(), std::nullopt}},
        {"any non-zero integer turns event sounds on",
         {{"Net/EnableEventSounds", 2}},
         {std::nullopt, std::nullopt, std::nullopt, true}},
        {"times of zero, below zero or beyond reason",
         {{"Net/DoubleClickTime", 0}, {"Net/CursorBlinkTime", -1}, {"Gtk/CursorBlinkTimeout", -1}},
         {}},
        {"beyond reason", {{"Net/DoubleClickTime", 10'001}, {"Net/CursorBlinkTime", 60'001}}, {}},
        {"at the bounds",
         {{"Net/DoubleClickTime", 10'000},
          {"Net/CursorBlinkTime", 60'000},
          {"Gtk/CursorBlinkTimeout", 1}},
         {10'000, 60'000, 1000, std::nullopt}},
        {"the wrong types",
         {{"Net/DoubleClickTime", std::string("250")},
          {"Gtk/CursorBlinkTimeout", std::string("10")},
          {"Net/EnableEventSounds", XSettingColor{1, 1, 1, 1}}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesktopXSettings got = FollowedSettings(c.settings);
        // Compared field by field, so a failure names the field that differs.
        EXPECT_EQ(got.doubleClickTime, c.expected.doubleClickTime);
        EXPECT_EQ(got.cursorFlashTime, c.expected.cursorFlashTime);
        EXPECT_EQ(got.caretRestTime, c.expected.caretRestTime);
        EXPECT_EQ(got.eventSounds, c.expected.eventSounds);
    }
}

}  // namespace
}  // namespace jikaban::ui
