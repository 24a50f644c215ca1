// Line breaking for the wrapping captions: the rules of Japanese typesetting, and even lines.
#include <QApplication>
#include <QFontMetricsF>
#include <QtTest>

#include "ui/appearance.h"
#include "ui/line_breaking.h"
#include "window/layout.h"

using namespace jikaban;

// Each row of breaks_data is run through breaks, which turns its room text into a width and
// compares the joined lines. initTestCase runs before any row and sets font_, so every width is
// measured in one font.
class LineBreakingTest : public QObject {
    Q_OBJECT

private:
    // The message line's font at 100 %.
    QFont font_;

private Q_SLOTS:
    void initTestCase() {
        ui::InstallFontSubstitution();
        // Font substitution is installed before the label's font is built at scale 1.0, so
        // measuring here uses the same substituted glyphs as the window.
        font_ = ui::DesignFont(layout::Find({Ctl::Label3, 0})->font, 1.0);
    }

    void breaks_data() {
        QTest::addColumn<QString>("text");
        // This is a text, not a number, so each row's width follows the font. A row stays correct
        // if the font's metrics change.
        QTest::addColumn<QString>("room");  // the line is as wide as this text
        QTest::addColumn<bool>("even");
        QTest::addColumn<QString>("lines");  // joined by |
        QTest::newRow("no line starts with 。")
            << u"あいうえお。かき"_qs << u"あいうえお"_qs << false << u"あいうえ|お。かき"_qs;
        QTest::newRow("no line starts with 、")
            << u"あいうえお、かき"_qs << u"あいうえお"_qs << false << u"あいうえ|お、かき"_qs;
        QTest::newRow("no line starts with small kana")
            << u"あいうえっかき"_qs << u"あいうえ"_qs << false << u"あいう|えっかき"_qs;
        QTest::newRow("no line ends with 「")
            << u"あいう「えお」"_qs << u"あいう「"_qs << false << u"あいう|「えお」"_qs;
        QTest::newRow("a number stays whole")
            << u"お手つきを１０回"_qs << u"お手つきを１"_qs << false << u"お手つきを|１０回"_qs;
        QTest::newRow("９Ｘ９ stays whole")
            << u"のに９Ｘ９"_qs << u"のに９Ｘ"_qs << false << u"のに|９Ｘ９"_qs;
        QTest::newRow("a katakana word stays whole")
            << u"各ブロック"_qs << u"各ブロッ"_qs << false << u"各|ブロック"_qs;
        QTest::newRow("a clock stays whole")
            << u"時間は 0: 0:12"_qs << u"時間は 0: 0:1"_qs << false << u"時間は|0: 0:12"_qs;
        // 「ブロック」 is one unbreakable katakana word wider than the line. It stays whole on a single
        // overflowing line rather than being cut.
        QTest::newRow("too long for any line")
            << u"ブロック"_qs << u"ブロ"_qs << false << u"ブロック"_qs;
        QTest::newRow("fits on one line")
            << u"お手つきは１０回までです。"_qs << u"お手つきは１０回までです。"_qs << true
            << u"お手つきは１０回までです。"_qs;
        // Greedy leaves 「す。」 alone on the second line; even lines split it nearly in half.
        QTest::newRow("ten misses, greedy") << u"お手つきを１０回したのでやり直しです。"_qs
                                            << u"お手つきを１０回したのでやり直しで"_qs << false
                                            << u"お手つきを１０回したのでやり直しで|す。"_qs;
        // With the same room as the greedy row, even fill keeps two lines but moves the break so
        // their lengths come out close (10 and 9 characters).
        QTest::newRow("ten misses, even") << u"お手つきを１０回したのでやり直しです。"_qs
                                          << u"お手つきを１０回したのでやり直しで"_qs << true
                                          << u"お手つきを１０回した|のでやり直しです。"_qs;
        // Seventeen kana in a six-kana line need at least three lines. Even fill balances within
        // that count (6, 6, 5) and never adds a fourth line to balance further.
        QTest::newRow("even keeps the fewest lines")
            << u"あいうえおかきくけこさしすせそたち"_qs << u"あいうえおか"_qs << true
            << u"あいうえおか|きくけこさし|すせそたち"_qs;
    }

    void breaks() {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(bool, even);
        QFETCH(QString, lines);
        // The extra half pixel lets the room text itself fit despite floating-point rounding in
        // the measurement.
        const double width = QFontMetricsF(font_).horizontalAdvance(room) + 0.5;
        QStringList got;
        for (const ui::TextLine& line :
             ui::BreakLines(text, font_, width, even ? ui::LineFill::Even : ui::LineFill::Greedy)) {
            got << line.text;
            // A line's reported width must equal its own text measured alone, not a sum of
            // measured pieces.
            QCOMPARE(line.width, QFontMetricsF(font_).horizontalAdvance(line.text));
        }
        QCOMPARE(got.join(u'|'), lines);
    }

    // Texts far longer than a line, with runs of spaces both narrow and ideographic: every line
    // measures what the same text measures alone, wherever it starts and ends in the text.
    void longTextsMeasureAsTheirLines() {
        const QString rules =
            QString::fromUtf8(layout::kRulesText.data(), qsizetype(layout::kRulesText.size()));
        const QString texts[] = {
            rules.repeated(16),
            u"９Ｘ９のワクに　　　　ABC def   ブロック、１文字ずつ。"_qs.repeated(9)};
        for (const QString& text : texts) {
            for (const double width : {90.0, 161.5, 333.0}) {
                const auto lines = ui::BreakLines(text, font_, width, ui::LineFill::Greedy);
                // More than two lines means some lines both start and end inside the text, which
                // is the case the width check must cover.
                QVERIFY(lines.size() > 2);
                for (const ui::TextLine& line : lines) {
                    QCOMPARE(line.width, QFontMetricsF(font_).horizontalAdvance(line.text));
                }
            }
        }
    }
};

QTEST_MAIN(LineBreakingTest)
#include "line_breaking_test.moc"
