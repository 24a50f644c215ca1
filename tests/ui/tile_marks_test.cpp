// The aids' marks on real tiles, drawn as the window draws them: each in a place of its own, none
// over a stroke of the tile's kanji, notes large enough to read, and at every scale a mark that
// keeps to its share of the tile with no warnings from the toolkit.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "ui/aid_painting.h"
#include "ui/appearance.h"
#include "ui/pictures.h"
#include "ui/tile_painting.h"
#include "window/controls.h"
#include "window/layout.h"

using namespace jikaban;

namespace {

using ui::TileMarks;

// One tile of the board or the palette, alone, at a scale.
struct Tile {
    PictureBox box;
    ui::PictureCache cache;
    ui::NoteLegend legend;
    double scale;
    int side;

    // A cell holding palette slot `slot`'s kanji of the first set, or an empty cell for -1.
    Tile(int slot, double s)
        : scale(s), side(static_cast<int>(std::lround(615 * s / layout::kTwipsPerPixel))) {
        box.SetBackColor(slot < 0 ? EmptyCellColour : layout::kPaletteColours[slot]);
        if (slot >= 0) {
            box.SetPicture(PictureRef::Glyph(0, slot));
        }
        const char* kanji[] = {"梅", "桜", "菊", "蘭", "椿", "藤", "桃", "萩", "蓮"};
        for (int k = 0; k < 9; ++k) {
            legend.kanji[k] = QString::fromUtf8(kanji[k]);
            legend.colours[k] = ui::ToQColor(layout::kPaletteColours[k]);
        }
    }
    // The tile as the board and the palette draw it.
    QImage Draw(const TileMarks& marks) {
        QImage image(side, side, QImage::Format_RGB32);
        QPainter p(&image);
        ui::PaintTile(p, image.rect(), {box.BackColor(), box.Picture(), marks}, scale, legend,
                      cache);
        return image;
    }
    // The kanji's ink at this tile's size, its coverage in the alpha channel.
    QImage Ink() {
        const QColor back = ui::ToQColor(box.BackColor());
        return cache.Ink(box.Picture(), ui::InkOn(back), scale);
    }
};

// The pixels a mark changes on a tile.
QVector<bool> Changed(const QImage& plain, const QImage& marked) {
    QVector<bool> changed(plain.width() * plain.height());
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            changed[y * plain.width() + x] = plain.pixel(x, y) != marked.pixel(x, y);
        }
    }
    return changed;
}

// How much of a tile's bare ground a given's mark changes, at least.
constexpr int kGivenApartPercent = 15;

int Count(const QVector<bool>& set) {
    return static_cast<int>(std::count(set.begin(), set.end(), true));
}

int Shared(const QVector<bool>& a, const QVector<bool>& b) {
    int n = 0;
    for (int i = 0; i < a.size(); ++i) {
        n += a[i] && b[i];
    }
    return n;
}

struct NamedMarks {
    const char* name;
    TileMarks marks;
};

// Two marks that can meet on one tile (the cursor's own cell is never tinted, notes stand only
// on empty cells, the chosen frame and the badge only on the palette). Where `yields`, the
// second gives the first its place and keeps the rest of its own.
struct Meeting {
    int slot;  // the tile's kanji, -1 for an empty cell
    NamedMarks first;
    NamedMarks second;
    bool yields;
};

const NamedMarks kCursor{"cursor", {.cursor = true}};
const NamedMarks kHighlight{"chosen kanji's frame", {.highlight = true}};
const NamedMarks kGiven{"given corner", {.given = true}};
const NamedMarks kTint{"cursor's lines", {.tint = true}};

const Meeting kMeetings[] = {
    {0, kCursor, kHighlight, false},
    {0, kCursor, kGiven, false},
    {0, kHighlight, kGiven, false},
    {0, kTint, kGiven, false},
    {0, kHighlight, kTint, true},
    {1, kCursor, kHighlight, false},  // white ink: the given corner turns dark
    {1, kCursor, kGiven, false},
    {1, kHighlight, kGiven, false},
    {-1, kCursor, {"nine notes", {.notes = 0x1FF, .conflicts = 0x10}}, false},
    {-1, kCursor, {"one note", {.notes = 0x20}}, false},
    {3, {"chosen frame", {.chosen = true}}, {"done badge", {.done = true}}, false},
};

TileMarks Both(const TileMarks& a, const TileMarks& b) {
    TileMarks m = a;
    m.cursor |= b.cursor;
    m.highlight |= b.highlight;
    m.chosen |= b.chosen;
    m.done |= b.done;
    m.given |= b.given;
    m.tint |= b.tint;
    m.notes |= b.notes;
    m.conflicts |= b.conflicts;
    return m;
}

}  // namespace

class TileMarksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void scales_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }

    void marksSharingATileNeverStack_data() { scales_data(); }

    // Two marks that can meet on one tile change no pixel in common, so neither hides the other;
    // one that yields its place keeps showing beside the other.
    void marksSharingATileNeverStack() {
        QFETCH(double, scale);
        for (const Meeting& m : kMeetings) {
            const QString which =
                QStringLiteral("%1 and %2 on slot %3")
                    .arg(QString::fromUtf8(m.first.name), QString::fromUtf8(m.second.name))
                    .arg(m.slot);
            Tile tile(m.slot, scale);
            const QImage plain = tile.Draw({});
            const QImage first = tile.Draw(m.first.marks);
            const QImage second = tile.Draw(m.second.marks);
            const QImage both = tile.Draw(Both(m.first.marks, m.second.marks));
            const QVector<bool> byFirst = Changed(plain, first);
            QVERIFY2(Count(byFirst) > 0, qPrintable(which));
            QVERIFY2(Count(Changed(plain, second)) > 0, qPrintable(which));
            if (m.yields) {
                // The first is whole, and the second still shows.
                QVERIFY2(Shared(byFirst, Changed(first, both)) == 0, qPrintable(which));
                QVERIFY2(Count(Changed(first, both)) > 0, qPrintable(which));
            } else {
                QVERIFY2(Shared(byFirst, Changed(plain, second)) == 0, qPrintable(which));
                QVERIFY2(Changed(first, both) == Changed(plain, second), qPrintable(which));
            }
        }
    }

    void noMarkCoversAStroke_data() { scales_data(); }

    // Wherever the kanji's ink is solid, the tile shows the ink, whatever marks it carries.
    void noMarkCoversAStroke() {
        QFETCH(double, scale);
        const TileMarks everything[] = {
            {.cursor = true, .highlight = true, .given = true},
            {.highlight = true, .given = true, .tint = true},
            {.flash = true, .given = true},
            {.given = true, .wave = true},
            {.chosen = true, .done = true},
        };
        for (int slot = 0; slot < 9; ++slot) {
            Tile tile(slot, scale);
            const QImage ink = tile.Ink();
            const QRgb inkColour = ui::InkOn(ui::ToQColor(tile.box.BackColor())).rgb();
            for (const TileMarks& marks : everything) {
                const QImage drawn = tile.Draw(marks);
                int solid = 0;
                for (int y = 0; y < std::min(ink.height(), drawn.height()); ++y) {
                    for (int x = 0; x < std::min(ink.width(), drawn.width()); ++x) {
                        if (qAlpha(ink.pixel(x, y)) == 255) {
                            ++solid;
                            QCOMPARE(drawn.pixel(x, y) & 0xFFFFFF, inkColour & 0xFFFFFF);
                        }
                    }
                }
                QVERIFY(solid > 50);
            }
        }
    }

    void givensStandApartFromPlacedKanji_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }

    // A given kanji and the same kanji placed differ plainly wherever the kanji leaves its tile
    // bare, on every tile colour and with either problem's kanji: not by a corner of a few
    // pixels, which the eye misses across a full board.
    void givensStandApartFromPlacedKanji() {
        QFETCH(double, scale);
        for (int set = 0; set < 2; ++set) {
            for (int slot = 0; slot < 9; ++slot) {
                Tile tile(slot, scale);
                tile.box.SetPicture(PictureRef::Glyph(set, slot));
                const QImage ink = tile.Ink();
                const QImage placed = tile.Draw({});
                const QImage given = tile.Draw({.given = true});
                // Inside the grid lines the tile draws and those its neighbours lay over it.
                const int line = std::max(1, static_cast<int>(scale));
                int bare = 0, apart = 0;
                for (int y = line; y < placed.height() - line; ++y) {
                    for (int x = line; x < placed.width() - line; ++x) {
                        if (ink.rect().contains(x, y) && qAlpha(ink.pixel(x, y)) != 0) {
                            continue;
                        }
                        ++bare;
                        const QRgb a = placed.pixel(x, y), b = given.pixel(x, y);
                        const int distance = std::abs(qRed(a) - qRed(b)) +
                                             std::abs(qGreen(a) - qGreen(b)) +
                                             std::abs(qBlue(a) - qBlue(b));
                        apart += distance >= 96 ? 1 : 0;
                    }
                }
                QVERIFY2(apart * 100 >= bare * kGivenApartPercent,
                         qPrintable(QStringLiteral("set %1 slot %2: %3 of %4 bare pixels apart")
                                        .arg(set)
                                        .arg(slot)
                                        .arg(apart)
                                        .arg(bare)));
            }
        }
    }

    void nineNotesShowTheirKanjisColours_data() { scales_data(); }

    // Nine notes are told apart by their kanji's colours: each note a chip of its palette colour
    // in its slot's place, on an empty cell and on the cursor's lines, one in conflict too.
    void nineNotesShowTheirKanjisColours() {
        QFETCH(double, scale);
        for (const bool tint : {false, true}) {
            Tile tile(-1, scale);
            const QImage drawn = tile.Draw({.tint = tint, .notes = 0x1FF, .conflicts = 1u << 4});
            const int third = drawn.width() / 3;
            for (int k = 0; k < 9; ++k) {
                const QRect place(k % 3 * third, k / 3 * third, third, third);
                const QRgb colour = tile.legend.colours[k].rgb();
                int shown = 0;
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    for (int x = place.left(); x <= place.right(); ++x) {
                        shown += drawn.pixel(x, y) == colour;
                    }
                }
                // A chip showing its colour over a twelfth of its third at least, half that
                // where it is struck through.
                QVERIFY2(shown * (k == 4 ? 24 : 12) >= third * third,
                         qPrintable(QStringLiteral("slot %1: %2 pixels").arg(k).arg(shown)));
            }
        }
    }

    // Every note's kanji, chip and strike reads against what lies under it, at every count, in
    // conflict or not, on an empty cell and on the cursor's lines: WCAG's 4.5:1 at least, the
    // strike in two tones of which one always reads. And those are the colours drawn.
    void notesKeepTheirContrast() {
        Tile tile(-1, 2.0);
        const QRect middle(tile.side / 2, tile.side / 2, 1, 1);
        for (const bool tint : {false, true}) {
            const QColor ground = tile.Draw({.tint = tint}).copy(middle).pixelColor(0, 0);
            for (int count = 1; count <= 9; ++count) {
                for (int k = 0; k < 9; ++k) {
                    for (const bool conflict : {false, true}) {
                        const QString which =
                            QStringLiteral("%1 notes, slot %2%3%4")
                                .arg(count)
                                .arg(k)
                                .arg(QLatin1String(conflict ? " in conflict" : ""))
                                .arg(QLatin1String(tint ? " on the cursor's line" : ""));
                        const ui::NoteColours c =
                            ui::NoteColoursFor(count, tile.legend.colours[k], conflict);
                        const QColor under = c.chip.isValid() ? c.chip : ground;
                        QVERIFY2(ui::ContrastRatio(c.kanji, under) >= 4.5, qPrintable(which));
                        if (c.chip.isValid()) {
                            QVERIFY2(ui::ContrastRatio(c.outline, ground) >= 4.5,
                                     qPrintable(which));
                        }
                        if (conflict) {
                            QVERIFY2(ui::ContrastRatio(c.strikeEdge, c.strikeCore) >= 4.5,
                                     qPrintable(which));
                            for (const QColor& beneath : {ground, under}) {
                                QVERIFY2(std::max(ui::ContrastRatio(c.strikeEdge, beneath),
                                                  ui::ContrastRatio(c.strikeCore, beneath)) >= 4.5,
                                         qPrintable(which));
                            }
                        }
                    }
                }
            }
        }
        // Drawn in those colours: a bare kanji in conflict, and chips with their outlines.
        auto holds = [](const QImage& image, const QColor& colour) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    n += image.pixel(x, y) == colour.rgb();
                }
            }
            return n;
        };
        const QImage two = tile.Draw({.notes = 0x11, .conflicts = 0x10});
        QVERIFY(holds(two, ui::NoteColoursFor(2, tile.legend.colours[4], true).kanji) > 20);
        QVERIFY(holds(two, ui::NoteColoursFor(2, tile.legend.colours[0], false).kanji) > 20);
        const QImage nine = tile.Draw({.notes = 0x1FF});
        for (int k = 0; k < 9; ++k) {
            const ui::NoteColours c = ui::NoteColoursFor(9, tile.legend.colours[k], false);
            QVERIFY(holds(nine, c.chip) > 20);
            QVERIFY(holds(nine, c.outline) > 20);
        }
    }

    // At 100 % one to four notes are kanji at least 16 pixels high, one alone at least 30; among
    // more, each note's third of the cell is 11 pixels or more, with room for its kanji on its
    // chip from 150 % on.
    void notesAreLargeEnoughToRead() {
        const QRect tile(0, 0, 41, 41);
        QVERIFY(ui::NoteFontPixels(tile, 9, 1.0) >= 11);
        QVERIFY(ui::NoteFontPixels(QRect(0, 0, 62, 62), 9, 1.5) >= 16);
        QVERIFY(ui::NoteFontPixels(tile, 4, 1.0) >= 16);
        QVERIFY(ui::NoteFontPixels(tile, 1, 1.0) >= 30);
        // And they are drawn that large: the ink of one note among four spans most of its quarter.
        Tile cell(-1, 1.0);
        const QImage plain = cell.Draw({});
        const QImage noted = cell.Draw({.notes = 0x0F});
        int top = noted.height(), bottom = -1;
        for (int y = 0; y < noted.height() / 2; ++y) {
            for (int x = 4; x < noted.width() / 2; ++x) {
                if (plain.pixel(x, y) != noted.pixel(x, y) && qGray(noted.pixel(x, y)) < 100) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        QVERIFY2(bottom - top + 1 >= 13, qPrintable(QString::number(bottom - top + 1)));
    }

    // The board copies tiles it has drawn before: a copy must be the tile drawn afresh, on a
    // screen of any whole device pixel ratio, and a fractional one is drawn directly.
    void aCopiedTileIsTheTileDrawnAfresh_data() {
        QTest::addColumn<double>("ratio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 2") << 2.0;
        QTest::newRow("ratio 1.5") << 1.5;
    }

    void aCopiedTileIsTheTileDrawnAfresh() {
        QFETCH(double, ratio);
        Tile tile(2, 1.0);
        ui::TileImages images;
        const QRect at(3, 5, tile.side, tile.side);
        const TileMarks marks{.cursor = true, .given = true};
        auto draw = [&](bool copied) {
            QImage image(QSize(48, 48) * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter p(&image);
            const ui::TileLook look{tile.box.BackColor(), tile.box.Picture(), marks};
            if (copied) {
                images.Paint(p, at, look, tile.scale, tile.legend, tile.cache);
            } else {
                ui::PaintTile(p, at, look, tile.scale, tile.legend, tile.cache);
            }
            return image;
        };
        const QImage afresh = draw(false);
        QCOMPARE(draw(true), afresh);  // drawn into the images, then copied
        QCOMPARE(draw(true), afresh);  // copied from what the images kept
        QCOMPARE(images.Count(), ratio == 1.5 ? std::size_t{0} : std::size_t{1});
    }

    // A long game shows the tiles in ever new looks (notes above all): the images kept stay
    // bounded, and a tile drawn after they start over is still right.
    void theKeptImagesStayBounded() {
        Tile tile(-1, 4.0);
        ui::TileImages images;
        QImage image(tile.side, tile.side, QImage::Format_RGB32);
        QPainter p(&image);
        std::size_t most = 0;
        for (unsigned notes = 1; notes < 512; ++notes) {
            const ui::TileLook look{tile.box.BackColor(),
                                    tile.box.Picture(),
                                    {.notes = static_cast<aids::SlotSet>(notes)}};
            images.Paint(p, image.rect(), look, tile.scale, tile.legend, tile.cache);
            most = std::max(most, images.Count());
        }
        p.end();
        // 8 MiB of 164-pixel tiles at 4 bytes a pixel.
        QVERIFY(most <= (std::size_t{8} << 20) / (164 * 164 * 4));
        QVERIFY(most >= 50);
        QCOMPARE(image, tile.Draw({.notes = 511}));
    }

    void smallScalesKeepMarksToTheirShare_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("0.25") << 0.25;
        QTest::newRow("0.18") << 0.18;
    }

    // Fitted far down, each mark still shows, none takes over its tile, and notes make the
    // toolkit no complaint about a font of no size.
    void smallScalesKeepMarksToTheirShare() {
        QFETCH(double, scale);
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
                if (type != QtDebugMsg) {
                    warnings << m;
                }
            });
        struct Share {
            NamedMarks mark;
            int mostPercent;  // of the tile's pixels
        };
        const Share shares[] = {{kCursor, 40},
                                {kHighlight, 40},
                                {kGiven, 30},  // stripes ruling a third of its inside
                                {{"chosen frame", {.chosen = true}}, 60},
                                {{"done badge", {.done = true}}, 25},
                                // Nine notes fill their cell: drawn, or left out, quietly.
                                {{"nine notes", {.notes = 0x1FF}}, 100}};
        for (const Share& s : shares) {
            Tile tile(s.mark.marks.notes != 0 ? -1 : 0, scale);
            const QImage plain = tile.Draw({});
            const int changed = Count(Changed(plain, tile.Draw(s.mark.marks)));
            const int area = plain.width() * plain.height();
            QVERIFY2(s.mark.marks.notes != 0 || changed > 0, s.mark.name);
            QVERIFY2(changed * 100 <= area * s.mostPercent,
                     qPrintable(QStringLiteral("%1 covers %2 of %3 pixels")
                                    .arg(QString::fromUtf8(s.mark.name))
                                    .arg(changed)
                                    .arg(area)));
        }
        qInstallMessageHandler(previous);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TileMarksTest)
#include "tile_marks_test.moc"
