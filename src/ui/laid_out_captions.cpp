// Captions broken into lines ahead of time: the table laid_out_captions_test checks against the
// lines the window breaks at run time, and writes out anew when they differ.
#include "laid_out_captions.h"

#include <map>
#include <utility>

#include <QByteArray>
#include <QGlyphRun>
#include <QRawFont>
#include <QtGlobal>

namespace jikaban::ui {
namespace {

// clang-format off
// Written by laid_out_captions_test.
constexpr quint32 k0_0Glyphs[] = {2643, 388, 388, 388, 388, 3579};
// Each glyph's pen position from the line's start, one per glyph. The last one plus that glyph's
// advance gives the line's advance: 86.09375 + 17.21875 = 103.3125, which is the advance recorded
// below.
constexpr double k0_0X[] = {0, 17.21875, 34.4375, 51.65625, 68.875, 86.09375};
// Fields in order: text, width, glyphs, pen positions, advance, natural. Here width, advance and
// natural agree because the caption's stretch is 100 and its ink fills its advance.
constexpr LaidOutLine k0Lines[] = {
    {u"第　　　　問", 126, k0_0Glyphs, k0_0X, 103.3125, 103.3125},
};
constexpr quint32 k1_0Glyphs[] = {1953, 3654, 9114, 9164, 1288, 2003};
constexpr double k1_0X[] = {0, 15, 30, 43.484375, 55.921875, 70.921875};
constexpr LaidOutLine k1Lines[] = {
    {u"使用する漢字", 85.921875, k1_0Glyphs, k1_0X, 85.921875, 85.921875},
};
constexpr quint32 k3_0Glyphs[] = {9099, 2081, 9125, 9102, 1150, 2373, 388, 388, 388, 388, 1150};
constexpr double k3_0X[] = {0, 12.140625, 25.484375, 38.015625, 48.953125, 62.296875, 75.640625, 88.984375, 102.328125, 115.671875, 129.015625};
// The width 160.03125 is measured unstretched at the designed size. The advance 142.359375 is
// measured in the font condensed to this caption's stretch of 89, so it is about 89 percent of the
// width (142.36 / 160.03 ≈ 0.89).
constexpr LaidOutLine k3Lines[] = {
    {u"お手つき回数　　　　回", 160.03125, k3_0Glyphs, k3_0X, 142.359375, 142.359375},
};
constexpr quint32 k4_0Glyphs[] = {388, 2487, 2653, 9112, 9120, 1288, 2003};
constexpr double k4_0X[] = {0, 14.390625, 28.78125, 43.171875, 54.53125, 68.046875, 82.4375};
// The same holds here with the caption's stretch of 96: 96.828125 / 100.9375 ≈ 0.96.
constexpr LaidOutLine k4Lines[] = {
    {u"　選択した漢字", 100.9375, k4_0Glyphs, k4_0X, 96.828125, 96.828125},
};
constexpr quint32 k5_0Glyphs[] = {388, 2003, 1121, 3190, 388, 12449, 12511, 12519, 1719, 1172, 3174, 388, 2497, 12496, 3579, 12450, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 388, 388, 388, 388, 388, 388, 388, 388, 388, 388, 388, 388, 9255, 9068, 9255};
constexpr double k5_0X[] = {0, 19, 38, 57, 76, 95, 105.4375, 118.921875, 131.265625, 150.265625, 169.265625, 188.265625, 207.265625, 226.265625, 238.796875, 257.796875, 268.234375, 273.359375, 278.484375, 283.609375, 288.734375, 293.859375, 298.984375, 304.109375, 309.234375, 314.359375, 319.484375, 324.609375, 329.734375, 334.859375, 339.984375, 358.984375, 377.984375, 396.984375, 415.984375, 434.984375, 453.984375, 472.984375, 491.984375, 510.984375, 529.984375, 548.984375, 567.984375, 586.796875, 604.640625};
constexpr quint32 k5_1Glyphs[] = {12503, 12527, 12503, 9135, 9259, 9195, 9132, 12503, 1667, 9135, 1288, 2003, 9101, 2137, 12503, 3782, 12431, 1070, 12503, 3782, 9135, 9099, 9161, 9140, 2603, 2477, 9128, 926, 9151, 9165, 9120, 12497, 12527, 12497, 9135, 1199};
constexpr double k5_1X[] = {0, 12.53125, 25.828125, 38.359375, 56.78125, 72.734375, 87.921875, 105.203125, 117.734375, 136.734375, 155.15625, 174.15625, 193.15625, 211.765625, 230.765625, 243.296875, 262.296875, 271.796875, 290.796875, 303.328125, 322.328125, 340.75, 358.03125, 373.796875, 391.84375, 410.84375, 429.84375, 447.125, 466.125, 482.078125, 500.6875, 518.53125, 530.6875, 543.984375, 556.140625, 574.5625};
constexpr quint32 k5_2Glyphs[] = {9234, 9257, 9215, 9195, 9132, 2138, 3326, 9112, 9131, 9093, 9161, 9095, 9132, 12495, 3347, 2003, 9115, 9125, 3041, 9163, 9151, 9114, 12428};
constexpr double k5_2X[] = {0, 16.90625, 33.609375, 47.09375, 62.28125, 79.5625, 98.5625, 117.5625, 132.5625, 150.609375, 168.28125, 184.046875, 198.46875, 215.75, 225.0625, 244.0625, 263.0625, 280.53125, 298.375, 317.375, 332.1875, 348.140625, 365.234375};
// The one caption in the table with several lines. Its lines are broken at the room the label has,
// and DrawCaption draws the k-th entry here for the k-th of the label's lines.
constexpr LaidOutLine k5Lines[] = {
    {u"　字花盤　（ＨＰ公開版　全２問）              　　　　　　　　　　　　ルール", 623.453125, k5_0Glyphs, k5_0X, 623.453125, 623.453125},
    {u"９Ｘ９のワクに９個の漢字が縦９列・横９列のおよび太線で囲まれた３Ｘ３の各", 593.5625, k5_1Glyphs, k5_1X, 593.5625, 593.5625},
    {u"ブロックに重複しないように１文字ずつ入ります。", 374.734375, k5_2Glyphs, k5_2X, 374.734375, 374.734375},
};
constexpr quint32 k6_0Glyphs[] = {2007, 1309};
constexpr double k6_0X[] = {0, 21};
constexpr LaidOutLine k6Lines[] = {
    {u"時間", 42, k6_0Glyphs, k6_0X, 42, 42},
};
constexpr quint32 k7_0Glyphs[] = {87, 85, 82, 69, 68, 79, 78, 9194, 9247, 9253, 9254, 9068, 388, 9229, 9206, 9255, 9199, 9068, 9222, 9068};
constexpr double k7_0X[] = {0, 8.296875, 17.171875, 31.65625, 46.625, 59.8125, 66.28125, 78.703125, 100.546875, 118.546875, 138.9375, 156.9375, 179.484375, 203.484375, 226.765625, 249.3125, 273.078125, 293.46875, 316.015625, 337.609375};
constexpr LaidOutLine k7Lines[] = {
    {u"trobalkギャラリー　パズルコーナー", 360.15625, k7_0Glyphs, k7_0X, 360.15625, 360.15625},
};
constexpr quint32 k8_0Glyphs[] = {2003, 1121, 3190};
constexpr double k8_0X[] = {0, 19, 38};
// The natural width (62) is wider than the advance (57): the ink stands out past the pen's last
// step, which DrawLaidOut may have to clip.
constexpr LaidOutLine k8Lines[] = {
    {u"字花盤", 57, k8_0Glyphs, k8_0X, 57, 62},
};
constexpr quint32 k9_0Glyphs[] = {87, 85, 82, 69, 68, 79, 78, 9194, 9247, 9253, 9254, 9068, 9128, 9136, 12427, 9148, 9100, 9132, 9155, 9093, 9166, 9093, 9166, 9131, 9229, 9206, 9255, 9171, 1719, 1172, 9112, 9127, 9093, 9151, 9114, 12428};
constexpr double k9_0X[] = {0, 5.1875, 10.734375, 19.78125, 29.140625, 37.375, 41.421875, 49.1875, 62.828125, 74.078125, 86.828125, 98.078125, 112.171875, 125.8125, 140.0625, 147.5625, 161.8125, 176.5, 190.140625, 202.4375, 216.375, 228.8125, 242.75, 255.1875, 269.4375, 283.984375, 298.078125, 312.921875, 325.8125, 340.8125, 355.8125, 367.65625, 380.703125, 394.640625, 407.234375, 420.71875};
constexpr LaidOutLine k9Lines[] = {
    {u"trobalkギャラリーでは、ほかにもいろいろなパズルを公開しています。", 428.21875, k9_0Glyphs, k9_0X, 428.21875, 428.21875},
};
constexpr quint32 k10_0Glyphs[] = {75, 87, 87, 83, 86, 29, 18, 18, 90, 90, 90, 17, 72, 91, 68, 80, 83, 79, 72, 17, 76, 81, 89, 68, 79, 76, 71, 18, 83, 88, 93, 93, 79, 72, 18, 388, 83, 88, 93, 93, 79, 72, 35, 72, 91, 68, 80, 83, 79, 72, 17, 76, 81, 89, 68, 79, 76, 71};
constexpr double k10_0X[] = {0, 9.09375, 14.28125, 19.46875, 28.78125, 35.703125, 40.5, 48, 55.5, 66.765625, 78.03125, 89.296875, 93.25, 101.78125, 109.109375, 117.34375, 130.40625, 139.71875, 143.765625, 152.296875, 156.25, 160.296875, 169.34375, 176.625, 184.859375, 188.90625, 192.953125, 202.3125, 209.8125, 219.125, 228.171875, 235.265625, 242.359375, 246.40625, 254.9375, 262.4375, 277.4375, 286.75, 295.796875, 302.890625, 309.984375, 314.03125, 322.5625, 335.96875, 344.5, 351.828125, 360.0625, 373.125, 382.4375, 386.484375, 395.015625, 398.96875, 403.015625, 412.0625, 419.34375, 427.578125, 431.625, 435.671875};
constexpr LaidOutLine k10Lines[] = {
    {u"https://www.example.invalid/puzzle/　puzzle@example.invalid", 445.03125, k10_0Glyphs, k10_0X, 445.03125, 445.03125},
};
constexpr quint32 k11_0Glyphs[] = {9109, 932, 1642, 9109, 1277, 2536, 9136, 9108, 9122, 9162, 9151, 9128};
constexpr double k11_0X[] = {0, 13.34375, 28.34375, 43.34375, 56.6875, 71.6875, 86.6875, 100.9375, 112.78125, 125.828125, 137.96875, 150.5625};
constexpr LaidOutLine k11Lines[] = {
    {u"ご意見ご感想はこちらまで", 164.203125, k11_0Glyphs, k11_0X, 164.203125, 164.203125},
};
constexpr quint32 k12_0Glyphs[] = {1667, 2334, 9128, 1219, 9112, 9153, 3182, 926, 9128, 9109, 2018, 3624, 9132, 9099, 1953, 9093, 9104, 9121, 9110, 9093, 12428, 2883, 1879, 9136, 9109, 1056, 3723, 9104, 9121, 9110, 9093, 12428, 12496, 12494, 12496, 12500, 3056, 12495, 12496, 1615, 1897, 2397};
constexpr double k12_0X[] = {0, 15, 30, 43.640625, 58.640625, 70.484375, 85.171875, 100.171875, 115.171875, 128.8125, 142.15625, 157.15625, 172.15625, 185.796875, 199.4375, 214.4375, 228.375, 238.421875, 252.671875, 264.96875, 278.90625, 286.40625, 301.40625, 316.40625, 330.65625, 344, 359, 374, 384.046875, 398.296875, 410.59375, 424.53125, 432.03125, 441.921875, 452.109375, 462, 471.890625, 486.890625, 494.234375, 504.125, 519.125, 534.125};
constexpr LaidOutLine k12Lines[] = {
    {u"個人で楽しむ範囲でご自由にお使いください。転載はご遠慮ください。２０２６年１２月作成", 549.125, k12_0Glyphs, k12_0X, 549.125, 549.125},
};
// Fields in order: label, room in twips, the whole caption, its lines, stretch, baseline, line
// height, placed. The lines need not join back into the text: Label6's text holds two spaces
// between ルール and ９Ｘ９ that neither line keeps.
constexpr LaidOutCaption kCaptions[] = {
    {Ctl::Label1, 1560, u"第　　　　問", k0Lines, 82, 18.484375, 23, true},
    {Ctl::Label2, 2295, u"使用する漢字", k1Lines, 100, 13.203125, 17, true},
    {Ctl::Label4, 2160, u"お手つき回数　　　　回", k3Lines, 89, 13.203125, 17, true},
    {Ctl::Label5, 1455, u"　選択した漢字", k4Lines, 96, 13.203125, 17, true},
    {Ctl::Label6, 9735, u"　字花盤　（ＨＰ公開版　全２問）              　　　　　　　　　　　　ルール　　９Ｘ９のワクに９個の漢字が縦９列・横９列のおよび太線で囲まれた３Ｘ３の各ブロックに重複しないように１文字ずつ入ります。", k5Lines, 100, 16.71875, 21, true},
    {Ctl::Label7, 855, u"時間", k6Lines, 100, 18.484375, 23, true},
    {Ctl::Label8, 6855, u"trobalkギャラリー　パズルコーナー", k7Lines, 100, 21.125, 26, true},
    {Ctl::Label9, 3495, u"字花盤", k8Lines, 100, 16.71875, 21, true},
    {Ctl::Label10, 9615, u"trobalkギャラリーでは、ほかにもいろいろなパズルを公開しています。", k9Lines, 100, 13.203125, 17, true},
    {Ctl::Label11, 7095, u"https://www.example.invalid/puzzle/　puzzle@example.invalid", k10Lines, 100, 13.203125, 17, true},
    {Ctl::Label12, 2655, u"ご意見ご感想はこちらまで", k11Lines, 100, 13.203125, 17, true},
    {Ctl::Label13, 9855, u"個人で楽しむ範囲でご自由にお使いください。転載はご遠慮ください。２０２６年１２月作成", k12Lines, 100, 13.203125, 17, true},
};
// Compared as a whole against FaceIdentity's string: family, head-table hex and Qt version. Any
// one differing makes every entry above be ignored.
constexpr std::u16string_view kFace = u"ipapgothic 000307ae6476ef52 6.4.2";
// clang-format on

}  // namespace

std::span<const LaidOutCaption> LaidOutCaptions() {
    // The span covers the whole constant table, which lives for the program's run.
    return kCaptions;
}

std::u16string_view LaidOutFace() {
    return kFace;
}

// Opens the face Qt actually resolved for `font`, which may not be the family the font asked for.
QString FaceIdentity(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    // fontRevision and checkSumAdjustment: another version of the same family differs here.
    const QByteArray head = raw.fontTable("head").mid(4, 8);
    // The eight head-table bytes become sixteen hex digits. The parts are joined with single
    // spaces in the same shape as kFace, so the two strings compare directly.
    return raw.familyName() + u' ' + QString::fromLatin1(head.toHex()) + u' ' +
           QString::fromLatin1(qVersion());
}

bool InLaidOutFace(const QFont& font) {
    // Remembered per weight and slant for the program's life. Only the first call for each pair
    // opens a raw font; later calls return the stored answer.
    static std::map<std::pair<int, bool>, bool> known;
    const std::pair<int, bool> style(font.weight(), font.italic());
    if (const auto at = known.find(style); at != known.end()) {
        return at->second;
    }
    // A copy at a fixed pixel size with no stretch, so that the answer does not change with the
    // scale or condensing a label asked for. Only weight and slant are left to pick the face,
    // matching the map's key.
    QFont probe = font;
    probe.setPixelSize(15);
    probe.setStretch(0);
    const bool same = FaceIdentity(probe) == QStringView(LaidOutFace());
    known.emplace(style, same);
    return same;
}

// Each of label, room and text must match exactly. A label given another room, or whose caption
// has changed, finds nothing and is broken at run time.
const LaidOutCaption* FindLaidOut(Ctl label, int room, const QString& text) {
    for (const LaidOutCaption& c : kCaptions) {
        if (c.label == label && c.room == room && QStringView(c.text) == text) {
            return &c;
        }
    }
    return nullptr;
}

// Keeps only the text and designed width of each line. The glyphs stay in the table, where
// DrawCaption reaches them by the same index, so the returned lines stay in the table's order.
std::vector<TextLine> LinesOf(const LaidOutCaption& caption) {
    std::vector<TextLine> lines;
    lines.reserve(caption.lines.size());
    for (const LaidOutLine& line : caption.lines) {
        lines.push_back({QStringView(line.text).toString(), line.width});
    }
    return lines;
}

void DrawLaidOut(QPainter& painter, const LaidOutCaption& caption, const LaidOutLine& line,
                 const QRectF& rect, Qt::Alignment align) {
    // As drawText sets a line: its pen starts where the advance centres it, and the text is
    // clipped to the box where its ink's box would stand out of it.
    const bool centre = (align & Qt::AlignHCenter) != 0;
    // Centred, the pen starts at half the space left after the advance. With the first line of
    // Label1 (advance 103.3125) in a box 120 wide, x = (120 − 103.3125) / 2 = 8.34375.
    const double x = centre ? (rect.width() - line.advance) / 2 : 0;
    // The ink is centred by its own width instead. For Label9's line (natural 62) in a box 60
    // wide, inkX = −1, so its ink box runs from −1 to 61 and clipping is turned on.
    const double inkX = centre ? (rect.width() - line.natural) / 2 : 0;
    const bool clip =
        !rect.contains(QRectF(rect.x() + inkX, rect.y(), line.natural, caption.lineHeight));
    if (clip) {
        // Saved so that the clip is undone after this line and does not narrow the lines drawn
        // after it.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    QGlyphRun run;
    // Glyph indexes mean something only in the face they were recorded in. DrawCaption draws this
    // way only after InLaidOutFace has matched that face, at scale 1 and at the recorded stretch.
    run.setRawFont(QRawFont::fromFont(painter.font()));
    run.setGlyphIndexes(QList<quint32>(line.glyphs.begin(), line.glyphs.end()));
    QList<QPointF> positions;
    positions.reserve(static_cast<qsizetype>(line.x.size()));
    // Each position's y is the baseline measured from the line's top, because drawGlyphRun places
    // the run relative to the point it is given.
    for (const double at : line.x) {
        positions.append(QPointF(at, caption.baseline));
    }
    run.setPositions(positions);
    // The run's origin is the box's top-left corner shifted by the centring offset, with the
    // baseline already included in each glyph's position.
    painter.drawGlyphRun(QPointF(rect.x() + x, rect.y()), run);
    if (clip) {
        painter.restore();
    }
}

}  // namespace jikaban::ui
