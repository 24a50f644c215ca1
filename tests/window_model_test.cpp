// The control model: exact property values, change reports, event delivery, pointer rules, timer.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "window/form.h"
#include "window/layout.h"

namespace jikaban {
namespace {

// Collects every PropertyChanged report in the order it arrives, so a test can check both how many
// reports came and their sequence. Only the control and the property are kept, not the old or new
// value.
struct Recorder final : PropertyListener {
    void PropertyChanged(ControlId id, Prop prop) override { changes.push_back({id, prop}); }
    struct Change {
        ControlId id;
        Prop prop;
    };
    std::vector<Change> changes;
};

// Each colour is written and read straight back through three setters on two control types. The
// list mixes plain colours, system references such as 0x80000005, and all-ones, so any masking,
// resolving or clamping on write would fail here.
TEST(PropertyTest, KeepsExactlyTheValueWritten) {
    const Colour values[] = {0x00000000, 0x00FFFFFF, EmptyCellColour, 0x80000005,
                             0x8000000F, 0xFFFFFFFF, 0x7FFFFFFF,      0x00010203};
    PictureBox box;
    Label label;
    for (Colour c : values) {
        box.SetBackColor(c);
        box.SetForeColor(c);
        label.SetBackColor(c);
        EXPECT_EQ(box.BackColor(), c);
        EXPECT_EQ(box.ForeColor(), c);
        EXPECT_EQ(label.BackColor(), c);
    }
    TextBox text;
    // The two-byte string is built with an explicit length so both raw bytes are kept. With the
    // empty, full-width and 10000-character cases, Text() must return exactly the bytes given,
    // with no trimming, validation or length limit.
    const std::string texts[] = {"", " 1 ", "１", std::string("\xff\xfe", 2),
                                 std::string(10000, 'x')};
    for (const std::string& s : texts) {
        text.SetText(s);
        EXPECT_EQ(text.Text(), s);
    }
}

// A fresh PictureBox holds a system colour reference rather than a resolved RGB. That is why it
// differs from EmptyCellColour, which is a plain colour. Writing SystemColour::Window stores its
// raw reference value 0x80000005 unchanged.
TEST(PropertyTest, SystemColourReferencesAreNeverResolved) {
    PictureBox box;
    EXPECT_TRUE(IsSystemColour(box.BackColor()));
    EXPECT_NE(box.BackColor(), EmptyCellColour);
    box.SetBackColor(SystemColour::Window);
    EXPECT_EQ(box.BackColor(), 0x80000005u);
    EXPECT_FALSE(IsSystemColour(EmptyCellColour));
}

// A picture copied from one box compares equal to the source and keeps its glyph set and slot.
// Assigning a default PictureRef clears it back to none.
TEST(PropertyTest, PictureIsASharedReference) {
    PictureBox source, target;
    EXPECT_TRUE(target.Picture().IsNone());
    source.SetPicture(PictureRef::Glyph(1, 4));
    target.SetPicture(source.Picture());
    EXPECT_EQ(target.Picture(), source.Picture());
    EXPECT_EQ(target.Picture().GlyphSet(), 1);
    EXPECT_EQ(target.Picture().GlyphSlot(), 4);
    target.SetPicture(PictureRef{});  // assigning from a box that has none
    EXPECT_TRUE(target.Picture().IsNone());
}

// Four reports are expected. The first EmptyCellColour write is a change, but the identical second
// write is not. Hiding the overlay is a change. "1" equals Text1's designed initial text, so it is
// silent. The Label3 caption is a change, and interval 0 replaces the initial 100.
TEST(PropertyTest, ReportsEachChangeOnceAndNotRepeatedWrites) {
    Form1 form;
    Recorder rec;
    form.SetListener(&rec);
    form.Picture1[40].SetBackColor(EmptyCellColour);
    form.Picture1[40].SetBackColor(EmptyCellColour);
    form.Picture3[7].SetVisible(false);
    form.Text1.SetText("1");  // unchanged
    form.Label3.SetCaption("x");
    form.Timer1.SetInterval(0);
    // ASSERT rather than EXPECT, so a short vector stops the test before the indexed reads below
    // go past its end.
    ASSERT_EQ(rec.changes.size(), 4u);
    EXPECT_EQ(rec.changes[0].id, (ControlId{Ctl::Picture1, 40}));
    EXPECT_EQ(rec.changes[0].prop, Prop::BackColor);
    EXPECT_EQ(rec.changes[1].id, (ControlId{Ctl::Picture3, 7}));
    EXPECT_EQ(rec.changes[1].prop, Prop::Visible);
    EXPECT_EQ(rec.changes[2].id, (ControlId{Ctl::Label3, 0}));
    EXPECT_EQ(rec.changes[3].prop, Prop::Interval);
}

// Records every event the form raises, in order.
struct EventLog {
    // The defaulted equality lets whole vectors of entries be compared in one EXPECT_EQ.
    struct Entry {
        ControlId id;
        Event event;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;
    // Each call adds one handler for one name and event. The handler rebuilds the control id from
    // the index the hub passes, drops the mouse arguments, and reaches the log through the
    // captured this pointer.
    void Watch(Form1& form, Ctl name, Event event) {
        form.Events().Connect(name, event, [this, name, event](int index, const MouseArgs&) {
            entries.push_back({IdOf(name, index), event});
        });
    }
};

// The layout's client rectangle for a control, used to aim a point inside a given cell.
layout::Rect RectOf(Ctl name, int index = 0) {
    return layout::ClientRect(IdOf(name, index));
}

// Press and release points are in the form's own coordinates, the same units as the layout
// rectangles. hideOverlays hides every Picture3 before the press. expected is the full ordered
// list of events the watched controls must raise.
struct PointerCase {
    const char* name;
    int pressX, pressY, releaseX, releaseY;
    bool hideOverlays;
    std::vector<EventLog::Entry> expected;
};

// Lets gtest print a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.name;
}

class PointerTest : public ::testing::TestWithParam<PointerCase> {};

// The expected list is compared whole, so any extra event raised on a watched control, such as a
// Click after a release elsewhere, fails the case. Controls outside the watched five can take the
// press unrecorded.
TEST_P(PointerTest, RaisesMouseDownThenClickOnlyOverTheSameControl) {
    const PointerCase& c = GetParam();
    Form1 form;
    EventLog log;
    for (Ctl name : {Ctl::Picture1, Ctl::Picture2, Ctl::Picture3, Ctl::Picture5, Ctl::Command1}) {
        log.Watch(form, name, Event::MouseDown);
        log.Watch(form, name, Event::Click);
    }
    // Hiding the overlays lets points over cells reach Picture1 instead of the overlay above it.
    if (c.hideOverlays) {
        for (auto& o : form.Picture3) {
            o.SetVisible(false);
        }
    }
    form.PointerPress(c.pressX, c.pressY);
    form.PointerRelease(c.releaseX, c.releaseY);
    EXPECT_EQ(log.entries, c.expected);
}

// Shorthand ids for elements of the three picture arrays used in the case table.
constexpr ControlId P1(int i) {
    return IdOf(Ctl::Picture1, i);
}
constexpr ControlId P2(int i) {
    return IdOf(Ctl::Picture2, i);
}
constexpr ControlId P3(int i) {
    return IdOf(Ctl::Picture3, i);
}

// A press and release over the same control: MouseDown, then Click.
std::vector<EventLog::Entry> Clicked(ControlId id) {
    return {{id, Event::MouseDown}, {id, Event::Click}};
}
// A press whose release is elsewhere: MouseDown alone.
std::vector<EventLog::Entry> PressedOnly(ControlId id) {
    return {{id, Event::MouseDown}};
}

// Slot 0 spans x 360..975 at y 6600..7215; slot 1 starts at 960 and lies over slot 0. A visible
// overlay covers its cell and takes the click. The bar at 2160..2295 reaches 15 twips into the
// cells on either side, which lie over it.
// clang-format off
const PointerCase kPointerCases[] = {
    // name                                    press x, y   release x, y  hide   raised
    {"palette_click",                          500,  6700,  500,   6700,  false, Clicked(P2(0))},
    {"released_on_other_slot",                 500,  6700,  1200,  6700,  false, PressedOnly(P2(0))},
    {"released_elsewhere_in_same_slot",        400,  6610,  900,   7200,  false, Clicked(P2(0))},
    {"released_outside_everything",            500,  6700,  10200, 10030, false, PressedOnly(P2(0))},
    {"neighbour_overlap_goes_to_later_slot",   965,  6700,  965,   6700,  false, Clicked(P2(1))},
    {"overlay_covers_cell",                    600,  600,   600,   600,   false, Clicked(P3(0))},
    {"hidden_overlay_lets_cell_take_it",       600,  600,   600,   600,   true,  Clicked(P1(0))},
    {"cell_lies_over_bar_edge",                2165, 600,   2165,  600,   true,  Clicked(P1(2))},
    {"bar_between_cells",                      2200, 600,   2200,  600,   true,  Clicked(IdOf(Ctl::Picture5))},
    {"button",                                 9000, 900,   9000,  900,   false, Clicked(IdOf(Ctl::Command1))},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, PointerTest, ::testing::ValuesIn(kPointerCases),
                         [](const auto& p) { return std::string(p.param.name); });

// With no press pending, a release has nothing to complete, so no Click is raised.
TEST(PointerTest, ReleaseWithoutPressRaisesNothing) {
    Form1 form;
    EventLog log;
    log.Watch(form, Ctl::Picture2, Event::Click);
    form.PointerRelease(500, 6700);
    EXPECT_TRUE(log.entries.empty());
}

// A right press still raises MouseDown but never Click. Its right release ends that press, so the
// later left release finds nothing pending and stays silent.
TEST(PointerTest, OtherButtonsRaiseMouseDownButNoClick) {
    Form1 form;
    EventLog log;
    log.Watch(form, Ctl::Picture2, Event::MouseDown);
    log.Watch(form, Ctl::Picture2, Event::Click);
    form.PointerPress(500, 6700, MouseButton::Right);
    form.PointerRelease(500, 6700, MouseButton::Right);
    form.PointerRelease(500, 6700);  // the right press is over
    EXPECT_EQ(log.entries, (std::vector<EventLog::Entry>{{P2(0), Event::MouseDown}}));
}

// Trace of the expected five entries: the first press and release give MouseDown and Click. The
// double press gives MouseDown only, and its release adds nothing. The third ordinary press and
// release give MouseDown and Click again.
TEST(PointerTest, SecondPressOfADoubleClickRaisesMouseDownButNoClick) {
    Form1 form;
    EventLog log;
    log.Watch(form, Ctl::Picture2, Event::MouseDown);
    log.Watch(form, Ctl::Picture2, Event::Click);
    form.PointerPress(500, 6700);
    form.PointerRelease(500, 6700);
    form.PointerDoublePress(500, 6700);
    form.PointerRelease(500, 6700);
    form.PointerPress(500, 6700);  // a third press starts an ordinary click again
    form.PointerRelease(500, 6700);
    EXPECT_EQ(log.entries, (std::vector<EventLog::Entry>{{P2(0), Event::MouseDown},
                                                         {P2(0), Event::Click},
                                                         {P2(0), Event::MouseDown},
                                                         {P2(0), Event::MouseDown},
                                                         {P2(0), Event::Click}}));
}

// HitTest returns the topmost visible control under a point, or nullopt when there is none. A
// point outside the form, such as (-1, -1), hits nothing.
TEST(PointerTest, HitTestFindsTheTopmostVisibleControl) {
    Form1 form;
    // Text1 lies over the spaces of Label1, Text2 over those of Label4.
    EXPECT_EQ(form.HitTest(6700, 800), (ControlId{Ctl::Text1, 0}));
    EXPECT_EQ(form.HitTest(6300, 800), (ControlId{Ctl::Label1, 0}));
    EXPECT_EQ(form.HitTest(7600, 1700), (ControlId{Ctl::Text2, 0}));
    // A hidden cell hides its overlay too.
    form.Picture1[80].SetVisible(false);
    const layout::Rect r = RectOf(Ctl::Picture1, 80);
    // Picture3[80] is still visible here, yet nothing is hit at (left+300, top+300) inside cell
    // 80. This shows that a hidden cell also takes its overlay out of hit testing.
    EXPECT_EQ(form.HitTest(r.left + 300, r.top + 300), std::nullopt);
    EXPECT_EQ(form.HitTest(-1, -1), std::nullopt);
}

// A Raise made from inside a handler is queued rather than run at once. It runs only after the
// running handler returns, so handlers never nest or re-enter.
TEST(EventHubTest, DeliversOneEventAtATime) {
    EventHub hub;
    std::vector<std::string> trace;
    hub.Connect(Ctl::Command1, Event::Click, [&](int, const MouseArgs&) {
        trace.push_back("click begins");
        hub.Raise({Ctl::Timer1, 0}, Event::Timer);  // must wait for this handler to finish
        trace.push_back("click ends");
    });
    hub.Connect(Ctl::Timer1, Event::Timer, [&](int, const MouseArgs&) { trace.push_back("tick"); });
    hub.Raise({Ctl::Command1, 0}, Event::Click);
    EXPECT_EQ(trace, (std::vector<std::string>{"click begins", "click ends", "tick"}));
}

// An array handler receives the element index (80, then 0). A Picture3 click with no handler and a
// Picture1 MouseDown with no handler are dropped silently. HasHandler answers per name and event.
TEST(EventHubTest, ArrayHandlerReceivesTheIndexAndUnhandledEventsAreIgnored) {
    EventHub hub;
    std::vector<int> indices;
    hub.Connect(Ctl::Picture1, Event::Click,
                [&](int i, const MouseArgs&) { indices.push_back(i); });
    hub.Raise({Ctl::Picture1, 80}, Event::Click);
    hub.Raise({Ctl::Picture1, 0}, Event::Click);
    hub.Raise({Ctl::Picture3, 5}, Event::Click);
    hub.Raise({Ctl::Picture1, 3}, Event::MouseDown);
    EXPECT_EQ(indices, (std::vector<int>{80, 0}));
    EXPECT_TRUE(hub.HasHandler(Ctl::Picture1, Event::Click));
    EXPECT_FALSE(hub.HasHandler(Ctl::Picture3, Event::Click));
}

// An index one past an array's end would reach the next array inside Form1 (past Picture1 lies
// Picture2[0]), where neither ASan nor UBSan looks: such ids must never reach a handler.
TEST(EventHubTest, IdsThatNameNoControlRaiseNothing) {
    EventHub hub;
    std::vector<ControlId> raised;
    // A Click handler on every control name means any out-of-range id that slipped past the hub's
    // check would be recorded and fail the case.
    for (int n = 0; n < kCtlCount; ++n) {
        hub.Connect(Ctl(n), Event::Click,
                    [&raised, n](int i, const MouseArgs&) { raised.push_back(IdOf(Ctl(n), i)); });
    }
    // The true cases bound each array's valid range: Picture1 0..80, Picture2 0..9, and index 0
    // alone for the single Command1. Each false case sits just outside a range, is negative, is
    // far out at 32767, or uses a name past kCtlCount.
    const std::pair<ControlId, bool> cases[] = {
        {IdOf(Ctl::Picture1, 0), true},      {IdOf(Ctl::Picture1, 80), true},
        {IdOf(Ctl::Picture1, 81), false},    {IdOf(Ctl::Picture1, -1), false},
        {IdOf(Ctl::Picture2, 9), true},      {IdOf(Ctl::Picture2, 10), false},
        {IdOf(Ctl::Picture3, 81), false},    {IdOf(Ctl::Picture5, 3), true},
        {IdOf(Ctl::Picture6, 4), false},     {IdOf(Ctl::Picture8, 9), false},
        {IdOf(Ctl::Command1), true},         {IdOf(Ctl::Command1, 1), false},
        {IdOf(Ctl::Timer1, -1), false},      {IdOf(Ctl(kCtlCount)), false},
        {IdOf(Ctl::Picture1, 32767), false},
    };
    // Each id must reach its handler exactly once or not at all. The streamed name and index
    // identify the failing case.
    for (const auto& [id, names] : cases) {
        raised.clear();
        hub.Raise(id, Event::Click);
        EXPECT_EQ(raised, names ? std::vector<ControlId>{id} : std::vector<ControlId>{})
            << int(id.name) << "/" << id.index;
    }
}

// A handler that throws must neither lose the events queued behind it nor let them run later,
// after some unrelated event.
TEST(EventHubTest, AThrowingHandlerLeavesTheQueuedEventsInOrder) {
    // The Command1 handler queues a tick and a Command2 click, then throws. The first Raise must
    // rethrow that runtime_error, and the tick's own logic_error must escape neither Raise. Per
    // the trace, both queued events run before Command3's click.
    EventHub hub;
    std::vector<std::string> trace;
    hub.Connect(Ctl::Command1, Event::Click, [&](int, const MouseArgs&) {
        trace.push_back("click");
        hub.Raise({Ctl::Timer1, 0}, Event::Timer);
        hub.Raise({Ctl::Command2, 0}, Event::Click);
        throw std::runtime_error("handler failed");
    });
    hub.Connect(Ctl::Timer1, Event::Timer, [&](int, const MouseArgs&) {
        trace.push_back("tick");
        throw std::logic_error("second failure");
    });
    hub.Connect(Ctl::Command2, Event::Click,
                [&](int, const MouseArgs&) { trace.push_back("queued click"); });
    hub.Connect(Ctl::Command3, Event::Click,
                [&](int, const MouseArgs&) { trace.push_back("next click"); });
    EXPECT_THROW(hub.Raise({Ctl::Command1, 0}, Event::Click), std::runtime_error);  // the first
    EXPECT_NO_THROW(hub.Raise({Ctl::Command3, 0}, Event::Click));
    EXPECT_EQ(trace, (std::vector<std::string>{"click", "tick", "queued click", "next click"}));
}

// Worked example: slots start at x 360 and are 600 apart, so slot 2 starts at 1560. A press at
// 1570, 6620 lands 10 right of and 20 below slot 2's corner, and that offset is what MouseDown
// reports. The button and the shift value pass through as given.
TEST(EventHubTest, MouseDownCarriesButtonShiftAndPositionWithinTheControl) {
    Form1 form;
    MouseArgs seen;
    form.Events().Connect(Ctl::Picture2, Event::MouseDown,
                          [&](int, const MouseArgs& a) { seen = a; });
    form.PointerPress(360 + 600 * 2 + 10, 6600 + 20, MouseButton::Right, 1);
    EXPECT_EQ(seen.button, MouseButton::Right);
    EXPECT_EQ(seen.shift, 1);
    EXPECT_EQ(seen.x, 10);
    EXPECT_EQ(seen.y, 20);
}

// The first tick counts at the initial interval of 100. The tick at interval 0 is skipped, and
// both ticks at 1000 count, making 3.
TEST(TimerTest, TicksOnlyWhileTheIntervalIsPositive) {
    Form1 form;
    int ticks = 0;
    form.Events().Connect(Ctl::Timer1, Event::Timer, [&](int, const MouseArgs&) { ++ticks; });
    form.Tick();  // created with interval 100 and enabled
    form.Timer1.SetInterval(0);
    form.Tick();
    form.Timer1.SetInterval(1000);
    form.Tick();
    form.Tick();
    EXPECT_EQ(ticks, 3);
}

TEST(TimerTest, EveryPositiveIntervalWriteIsReportedAsARestart) {
    // A positive write restarts the countdown even over the same value, so the view must hear
    // of it; writing zero over zero changes nothing.
    struct Case {
        int before;
        int written;
        bool reported;
    };
    const Case cases[] = {
        {1000, 1000, true}, {1000, 500, true}, {0, 1000, true}, {1000, 0, true}, {0, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh form per case, with the starting interval written before the listener is
        // attached, so only the write under test can be recorded.
        Form1 form;
        form.Timer1.SetInterval(c.before);
        Recorder rec;
        form.SetListener(&rec);
        form.Timer1.SetInterval(c.written);
        EXPECT_EQ(form.Timer1.Interval(), c.written);
        ASSERT_EQ(rec.changes.size(), c.reported ? 1u : 0u) << c.before << " -> " << c.written;
        if (c.reported) {
            EXPECT_EQ(rec.changes[0].id, (ControlId{Ctl::Timer1, 0}));
            EXPECT_EQ(rec.changes[0].prop, Prop::Interval);
        }
    }
}

// The first nine palette slots take the palette colours and show the same glyph as the matching
// Picture7, from glyph set 0. Picture8 uses set 1. Slot 9 differs: its own back colour and no
// picture.
TEST(InitialStateTest, ControlsStartAsDesigned) {
    Form1 form;
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(form.Picture2[k].BackColor(), layout::kPaletteColours[k]) << k;
        EXPECT_EQ(form.Picture2[k].Picture(), form.Picture7[k].Picture()) << k;
        EXPECT_EQ(form.Picture7[k].Picture(), PictureRef::Glyph(0, k));
        EXPECT_EQ(form.Picture8[k].Picture(), PictureRef::Glyph(1, k));
    }
    EXPECT_EQ(form.Picture2[7].ForeColor(), 0x00C0FFC0u);
    EXPECT_EQ(form.Picture2[9].BackColor(), 0x00FFC0C0u);
    EXPECT_TRUE(form.Picture2[9].Picture().IsNone());
    EXPECT_TRUE(form.Picture9.Picture().IsNone());
    EXPECT_TRUE(form.Picture4.Picture().IsDecoration());
    // Every cell and every overlay starts with a system colour reference, no picture, and visible.
    // So an empty cell's colour must be written before it can equal EmptyCellColour.
    for (int i = 0; i < kCellCount; ++i) {
        for (const PictureBox* box : {&form.Picture1[i], &form.Picture3[i]}) {
            EXPECT_TRUE(IsSystemColour(box->BackColor()));
            EXPECT_NE(box->BackColor(), EmptyCellColour);
            EXPECT_TRUE(box->Picture().IsNone());
            EXPECT_TRUE(box->Visible());
        }
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(IsSystemColour(form.Picture5[k].BackColor()));
        EXPECT_TRUE(IsSystemColour(form.Picture6[k].BackColor()));
    }
    // Text1 starts at "1", which makes the "1" write in the change-report test a no-op. The game
    // counters and the time text start at zero or empty.
    EXPECT_EQ(form.Text1.Text(), "1");
    EXPECT_EQ(form.Text2.Text(), "");
    EXPECT_EQ(form.Text3.Text(), "");
    EXPECT_EQ(form.Label3.Caption(), "");
    EXPECT_EQ(form.Timer1.Interval(), 100);
    EXPECT_EQ(form.SelectedSlot, 0);
    EXPECT_EQ(form.MissCount, 0);
    EXPECT_EQ(form.EmptyCount, 0);
    EXPECT_EQ(form.ElapsedSeconds, 0);
    EXPECT_EQ(form.TimeText, "");
    EXPECT_EQ(form.Caption(), "trobalkギャラリー　字花盤");
    EXPECT_EQ(form.Command1.BackColor(), 0x00008080u);
    EXPECT_EQ(form.Label6.BackColor(), 0x00C0FFC0u);
    EXPECT_EQ(form.Label6.ForeColor(), 0x00FF8080u);
}

}  // namespace
}  // namespace jikaban
