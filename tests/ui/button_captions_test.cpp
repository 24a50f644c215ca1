// A button's caption drawn as one run of glyphs is the caption drawText draws, pixel for pixel.
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QtTest>
#include <memory>

#include "ui/appearance.h"
#include "ui/button_captions.h"
#include "window/layout.h"

using namespace jikaban;

class ButtonCaptionsTest : public QObject {
    Q_OBJECT

    // The caption as `style` draws it, centred in a button's `contents`.
    static QImage Drawn(const QStyle& style, const QString& text, const QFont& font,
                        const QRect& contents) {
        QImage image(contents.right() + 8, contents.bottom() + 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        QPalette palette;
        palette.setColor(QPalette::ButtonText, QColor(0x80, 0x80, 0x00));
        style.drawItemText(&painter, contents, Qt::AlignCenter | Qt::TextShowMnemonic, palette,
                           true, text, QPalette::ButtonText);
        return image;
    }

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void drawsWhatDrawTextDraws_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("centipoints");  // 0: the default font
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("contents");
        // The game's captions at its scales, in rectangles of even and odd sizes and at odd
        // places, so that the centring falls on halves of a pixel.
        const struct {
            const char* name;
            const char* text;
            int centipoints;
        } captions[] = {{"set", "問題セット", 1125},
                        {"answer", "解答を見る", 1125},
                        {"up", "▲", 0},
                        {"down", "▼", 0},
                        {"mixed", "。漢字かなカナ、", 1800}};
        for (const auto& c : captions) {
            for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
                for (const QRect& contents : {QRect(3, 3, 83, 43), QRect(4, 5, 90, 40)}) {
                    QTest::addRow("%s at %g in %dx%d", c.name, scale, contents.width(),
                                  contents.height())
                        << QString::fromUtf8(c.text) << c.centipoints << scale << contents;
                }
            }
        }
    }
    void drawsWhatDrawTextDraws() {
        QFETCH(QString, text);
        QFETCH(int, centipoints);
        QFETCH(double, scale);
        QFETCH(QRect, contents);
        const QFont font = ui::DesignFont(layout::Font{centipoints, false, false}, scale);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const ui::ButtonCaptionStyle runs;
        const QImage expected = Drawn(*fusion, text, font, contents);
        QCOMPARE(Drawn(runs, text, font, contents), expected);
        // Not a blank compared with a blank.
        QImage blank(expected.size(), expected.format());
        blank.fill(Qt::white);
        QVERIFY(expected != blank);
    }
};

QTEST_MAIN(ButtonCaptionsTest)
#include "button_captions_test.moc"
