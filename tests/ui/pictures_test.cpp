// The game's BMP decoder: the compiled-in pictures as Qt's own reader sees them, the two row
// orders and row padding, and damaged files turned into null images; and the pictures drawn at
// other sizes: which rendition each size comes from, kanji as sharp at 200 % as at 100 %, and
// what a resize by the window's edge leaves drawn and kept once the size rests.
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QTimer>
#include <QtTest>
#include <cstdint>
#include <memory>

#include "play/game.h"
#include "ui/appearance.h"
#include "ui/form_view.h"
#include "ui/label_widget.h"
#include "ui/pictures.h"
#include "window/form.h"
#include "window/layout.h"

using namespace jikaban;

namespace {

void Put16(QByteArray& b, int at, std::uint32_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(QByteArray& b, int at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A 24-bit BMP whose pixel (x, y), counted from the top, is rgb(x * 40, y * 40, 200).
QByteArray MakeBmp(int width, int height, bool topDown) {
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray b(54 + stride * height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, std::uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, std::uint32_t(width));
    Put32(b, 22, std::uint32_t(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    for (int y = 0; y < height; ++y) {
        const int row = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const int at = 54 + row * stride + x * 3;
            b[at] = char(200);
            b[at + 1] = char(y * 40);
            b[at + 2] = char(x * 40);
        }
        for (int pad = width * 3; pad < stride; ++pad) {
            b[54 + row * stride + pad] = char(0xEE);  // padding must never show
        }
    }
    return b;
}

// The share of a glyph tile's pixels that are neither its colour nor its ink: the grey band along
// every stroke's edge. The outer tenth each side, where the tile's rings lie, is left out.
double InBetweenShare(const QImage& tile, const QColor& paper, const QColor& ink) {
    const int inset = tile.width() / 10;
    int between = 0;
    int all = 0;
    for (int y = inset; y < tile.height() - inset; ++y) {
        for (int x = inset; x < tile.width() - inset; ++x) {
            const QColor c = tile.pixelColor(x, y);
            between += c != paper && c != ink;
            ++all;
        }
    }
    return double(between) / all;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void compiledInPicturesDecodeAsQtReadsThem_data() {
        QTest::addColumn<QString>("path");
        for (int set = 1; set <= 2; ++set) {
            for (int slot = 0; slot < 9; ++slot) {
                const QString path = QStringLiteral(":/glyphs/set%1/slot%2.bmp").arg(set).arg(slot);
                QTest::newRow(qPrintable(path)) << path;
            }
        }
        QTest::newRow("decoration") << QStringLiteral(":/decoration.bmp");
    }

    void compiledInPicturesDecodeAsQtReadsThem() {
        QFETCH(QString, path);
        const QResource resource(path);
        QVERIFY(resource.isValid());
        const QImage ours = ui::DecodeBmp(resource.uncompressedData());
        QImageReader reader(path, "bmp");
        const QImage qts = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!qts.isNull());
        QCOMPARE(ours.format(), QImage::Format_RGB32);
        QCOMPARE(ours, qts);
    }

    void rowOrderAndPadding_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("topDown");
        QTest::newRow("1 wide, bottom-up") << 1 << false;
        QTest::newRow("3 wide, bottom-up") << 3 << false;
        QTest::newRow("4 wide, top-down") << 4 << true;
        QTest::newRow("5 wide, top-down") << 5 << true;
    }

    void rowOrderAndPadding() {
        QFETCH(int, width);
        QFETCH(bool, topDown);
        const QImage image = ui::DecodeBmp(MakeBmp(width, 3, topDown));
        QCOMPARE(image.size(), QSize(width, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                QCOMPARE(image.pixel(x, y), qRgb(x * 40, y * 40, 200));
            }
        }
    }

    void damagedFilesAreNullImages_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = MakeBmp(4, 4, false);
        auto with32 = [&](int at, std::uint32_t v) {
            QByteArray b = good;
            Put32(b, at, v);
            return b;
        };
        auto with16 = [&](int at, std::uint32_t v) {
            QByteArray b = good;
            Put16(b, at, v);
            return b;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("signature only") << QByteArray("BM");
        QTest::newRow("not a BMP") << QByteArray(good).replace(0, 2, "PK");
        QTest::newRow("pixels cut short") << good.left(good.size() - 1);
        QTest::newRow("header cut short") << good.left(40);
        QTest::newRow("32 bits") << with16(28, 32);
        QTest::newRow("8 bits") << with16(28, 8);
        QTest::newRow("two planes") << with16(26, 2);
        QTest::newRow("run-length coded") << with32(30, 1);
        QTest::newRow("core header") << with32(14, 12);
        QTest::newRow("zero width") << with32(18, 0);
        QTest::newRow("negative width") << with32(18, std::uint32_t(-4));
        QTest::newRow("zero height") << with32(22, 0);
        QTest::newRow("huge width") << with32(18, 1u << 30);
        QTest::newRow("most negative height") << with32(22, 0x80000000u);
        QTest::newRow("pixels past the end") << with32(10, std::uint32_t(good.size()));
        QTest::newRow("pixels inside the header") << with32(10, 20);
        QTest::newRow("offset far out") << with32(10, 0xFFFFFFFFu);
    }

    void damagedFilesAreNullImages() {
        QFETCH(QByteArray, bytes);
        QVERIFY(ui::DecodeBmp(bytes).isNull());
    }

    void eachSizeIsDrawnFromTheNearestLargerPicture_data() {
        QTest::addColumn<PictureRef>("ref");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("source");
        const PictureRef fuji = PictureRef::Glyph(0, 5);
        const PictureRef matsu = PictureRef::Glyph(1, 0);
        const PictureRef plum = PictureRef::Decoration();
        QTest::newRow("100 %") << fuji << 1.0 << QStringLiteral(":/glyphs/set1/slot5.bmp");
        QTest::newRow("60 %") << fuji << 0.6 << QStringLiteral(":/glyphs/set1/slot5.bmp");
        QTest::newRow("just over 100 %")
            << fuji << 1.02 << QStringLiteral(":/glyphs/set1/slot5-80.png");
        QTest::newRow("146 %") << matsu << 1.46 << QStringLiteral(":/glyphs/set2/slot0-80.png");
        QTest::newRow("200 %") << matsu << 2.0 << QStringLiteral(":/glyphs/set2/slot0-80.png");
        QTest::newRow("205 %") << matsu << 2.05 << QStringLiteral(":/glyphs/set2/slot0-120.png");
        QTest::newRow("300 %") << fuji << 3.0 << QStringLiteral(":/glyphs/set1/slot5-120.png");
        QTest::newRow("400 %") << fuji << 4.0 << QStringLiteral(":/glyphs/set1/slot5-160.png");
        QTest::newRow("600 %") << fuji << 6.0 << QStringLiteral(":/glyphs/set1/slot5-160.png");
        QTest::newRow("picture 75 %") << plum << 0.75 << QStringLiteral(":/decoration.bmp");
        QTest::newRow("picture 150 %") << plum << 1.5 << QStringLiteral(":/decoration-2x.png");
        QTest::newRow("picture 300 %") << plum << 3.0 << QStringLiteral(":/decoration-4x.png");
        QTest::newRow("picture 500 %") << plum << 5.0 << QStringLiteral(":/decoration-4x.png");
        QTest::newRow("no picture") << PictureRef() << 2.0 << QString();
    }

    void eachSizeIsDrawnFromTheNearestLargerPicture() {
        QFETCH(PictureRef, ref);
        QFETCH(double, factor);
        QFETCH(QString, source);
        const QSize designed = ref.IsDecoration() ? QSize(135, 192) : QSize(40, 40);
        const QSize device = ui::DeviceSize(designed, factor);
        QCOMPARE(ui::SourcePath(ref, device), source);
        if (ref.IsNone()) {
            return;
        }
        QVERIFY(QResource(source).isValid());
        // Whatever it is drawn from, the picture comes out the size it covers, plain or inked.
        ui::PictureCache cache;
        QCOMPARE(cache.Plain(ref, factor).size(), device);
        QCOMPARE(cache.Plain(ref, factor).format(), QImage::Format_RGB32);
        if (ref.IsGlyph()) {
            QCOMPARE(cache.Ink(ref, QColor(255, 255, 255), factor).size(), device);
        }
    }

    // Exactly at 100 % the controls' own pictures are drawn, pixel for pixel; other sizes must
    // not leak into them through the cache.
    void designedSizeIsThePictureAsStored() {
        ui::PictureCache cache;
        const PictureRef ref = PictureRef::Glyph(0, 5);
        const QImage stored =
            ui::DecodeBmp(QResource(QStringLiteral(":/glyphs/set1/slot5.bmp")).uncompressedData());
        QCOMPARE(cache.Plain(ref, 2.0).size(), QSize(80, 80));
        QCOMPARE(cache.Plain(ref, 1.0), stored);
        QCOMPARE(cache.Plain(ref, 0.5).size(), QSize(20, 20));
        QCOMPARE(cache.Plain(ref), stored);
        const QColor ink(255, 255, 255);
        QCOMPARE(cache.Ink(ref, ink, 1.0), cache.Ink(ref, ink));
        QCOMPARE(cache.Ink(ref, ink, 1.0).size(), QSize(40, 40));
        // Ink keeps its meaning at every size: full ink where the picture is black.
        const QImage big = cache.Plain(ref, 3.0);
        const QImage inked = cache.Ink(ref, ink, 3.0);
        int checked = 0;
        for (int y = 0; y < big.height(); ++y) {
            for (int x = 0; x < big.width(); ++x) {
                if (qGray(big.pixel(x, y)) == 0) {
                    QCOMPARE(inked.pixel(x, y), qRgba(255, 255, 255, 255));
                    ++checked;
                } else if (qGray(big.pixel(x, y)) == 255) {
                    QCOMPARE(qAlpha(inked.pixel(x, y)), 0);
                }
            }
        }
        QVERIFY(checked > 1000);
    }

    // At 100 % a tile shows the stored picture's own pixels, inked on the tile's colour; nothing
    // resamples them.
    void designedSizeDrawsTheStoredPixels() {
        Form1 form;
        play::Game game(form);
        ui::FormView view(game);
        form.RaiseLoad();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.Scale(), 1.0);
        ui::PictureCache cache;
        for (int slot = 0; slot < 9; ++slot) {
            ui::PictureBoxWidget* tile = view.PaletteSlot(slot);
            const QColor paper = ui::ToQColor(layout::kPaletteColours[slot]);
            QImage want(40, 40, QImage::Format_RGB32);
            want.fill(paper);
            {
                QPainter p(&want);
                p.drawImage(0, 0, cache.Ink(PictureRef::Glyph(0, slot), ui::InkOn(paper)));
            }
            const QImage got = tile->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The border ring covers the outer pixels.
            QCOMPARE(got.copy(2, 2, 36, 36), want.copy(2, 2, 36, 36));
        }
    }

    // A kanji at 200 % has the same one-pixel grey band along its strokes' edges as at 100 %, so
    // in a tile with four times the pixels the band's share halves; enlarging the 40 px picture
    // would widen the band and keep the share.
    void kanjiAtTwiceTheSizeAreAsSharp_data() {
        QTest::addColumn<bool>("byDeviceRatio");
        QTest::newRow("device pixel ratio 2") << true;
        QTest::newRow("window scale 2") << false;
    }

    void kanjiAtTwiceTheSizeAreAsSharp() {
        QFETCH(bool, byDeviceRatio);
        Form1 form;
        play::Game game(form);
        ui::FormView view(game);
        form.RaiseLoad();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto share = [&](int doubled) {
            double sum = 0;
            for (int slot = 0; slot < 9; ++slot) {
                ui::PictureBoxWidget* tile = view.PaletteSlot(slot);
                QImage image;
                if (doubled && byDeviceRatio) {
                    QPixmap hi(tile->size() * 2);
                    hi.setDevicePixelRatio(2);
                    tile->render(&hi);
                    image = hi.toImage();
                } else {
                    image = tile->grab().toImage();
                }
                const QColor paper = ui::ToQColor(layout::kPaletteColours[slot]);
                sum += InBetweenShare(image, paper, ui::InkOn(paper));
            }
            return sum / 9;
        };
        const double designed = share(false);
        if (!byDeviceRatio) {
            view.resize(ui::FormView::DesignSize() * 2);
            QCOMPARE(view.Scale(), 2.0);
        }
        const double doubled = share(true);
        QVERIFY2(designed > 0.05, qPrintable(QString::number(designed)));
        QVERIFY2(doubled > designed * 0.35 && doubled < designed * 0.65,
                 qPrintable(QStringLiteral("%1 at 100 %, %2 at 200 %").arg(designed).arg(doubled)));
    }

    // While the size changes, pictures are scaled quickly; once it rests they are Qt's smooth
    // scaling of the rendition, as if no resize had been.
    void restedPicturesAreTheSmoothOnes_data() {
        QTest::addColumn<PictureRef>("ref");
        QTest::addColumn<double>("factor");
        QTest::newRow("kanji 137 %") << PictureRef::Glyph(0, 5) << 1.37;
        QTest::newRow("kanji 175 %") << PictureRef::Glyph(1, 3) << 1.75;
        QTest::newRow("kanji 260 %") << PictureRef::Glyph(1, 8) << 2.6;
        QTest::newRow("picture 137 %") << PictureRef::Decoration() << 1.37;
    }

    void restedPicturesAreTheSmoothOnes() {
        QFETCH(PictureRef, ref);
        QFETCH(double, factor);
        const QSize designed = ref.IsDecoration() ? QSize(135, 192) : QSize(40, 40);
        const QSize device = ui::DeviceSize(designed, factor);
        const QImage smooth =
            QImage::fromData(QResource(ui::SourcePath(ref, device)).uncompressedData(), "PNG")
                .convertToFormat(QImage::Format_RGB32)
                .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        ui::PictureCache cache;
        cache.BeginResize();
        const QImage quick = cache.Plain(ref, factor);
        QCOMPARE(quick.size(), device);
        QVERIFY(cache.EndResize());
        QCOMPARE(cache.Plain(ref, factor), smooth);
    }

    // Pictures of a size no longer shown, and the renditions they were drawn from, are let go
    // once the size rests: a visit to 400 % leaves nothing of it behind.
    void restingLetsOtherSizesGo_data() {
        QTest::addColumn<bool>("byEdge");
        QTest::addColumn<double>("restsAt");
        QTest::newRow("scale set, back at 100 %") << false << 1.0;
        QTest::newRow("by the edge, back at 100 %") << true << 1.0;
        QTest::newRow("by the edge, back at 200 %") << true << 2.0;
    }

    void restingLetsOtherSizesGo() {
        QFETCH(bool, byEdge);
        QFETCH(double, restsAt);
        ui::PictureCache cache;
        const QColor ink(255, 255, 255);
        const auto show = [&](double factor) {
            for (int slot = 0; slot < 9; ++slot) {
                cache.Ink(PictureRef::Glyph(0, slot), ink, factor);
                cache.Plain(PictureRef::Glyph(1, slot), factor);
            }
            cache.Plain(PictureRef::Decoration(), factor);
        };
        if (byEdge) {
            cache.BeginResize();
        }
        for (const double factor : {1.5, 2.5, 4.0, 3.0, restsAt}) {
            show(factor);
        }
        if (byEdge) {
            cache.EndResize();
            show(restsAt);
            cache.ReleaseRenditions();
        }
        // What is left is the resting size's pictures: none at 100 %, where the designed ones are
        // shown; else each kanji plain, the inked ones also inked, and the decorative picture.
        const qsizetype glyph = ui::DeviceSize({40, 40}, restsAt).width() *
                                ui::DeviceSize({40, 40}, restsAt).height() * 4;
        const QSize picture = ui::DeviceSize({135, 192}, restsAt);
        const qsizetype shown =
            restsAt == 1.0 ? 0 : 27 * glyph + qsizetype{picture.width()} * picture.height() * 4;
        QCOMPARE(cache.SizedBytes(), shown);
    }

    // The window resized by its edge, step by step, then resting: the same pixels as a window
    // given that size before it first showed, at the designed size too.
    void windowResizedByTheEdgeRestsAsDrawnAtItsSize_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("back to 100 %") << 100;
        QTest::newRow("137 %") << 137;
        QTest::newRow("200 %") << 200;
    }

    void windowResizedByTheEdgeRestsAsDrawnAtItsSize() {
        QFETCH(int, percent);
        const QSize size = ui::FormView::DesignSize() * percent / 100;
        const auto open = [](Form1& form, play::Game& game) {
            auto view = std::make_unique<ui::FormView>(game);
            form.RaiseLoad();
            return view;
        };
        Form1 atSizeForm;
        play::Game atSizeGame(atSizeForm);
        const std::unique_ptr<ui::FormView> atSize = open(atSizeForm, atSizeGame);
        atSize->resize(size);
        atSize->show();
        QVERIFY(QTest::qWaitForWindowExposed(atSize.get()));

        Form1 form;
        play::Game game(form);
        const std::unique_ptr<ui::FormView> view = open(form, game);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Up past the size and back to it, a step at a time, each step drawn.
        const QSize design = ui::FormView::DesignSize();
        for (int step = 0; step <= 40; step += 4) {
            view->resize(design * (percent + 20) / 100 - QSize(step, step));
            QApplication::processEvents();
        }
        view->resize(size);
        QApplication::processEvents();
        auto* rest = view->findChild<QTimer*>(QStringLiteral("sizeSettled"));
        QVERIFY(rest != nullptr);
        QVERIFY(rest->isActive());
        QMetaObject::invokeMethod(rest, "timeout");
        QApplication::processEvents();
        QCOMPARE(view->Scale(), atSize->Scale());
        // The board, and every picture box off it (the palette, the chosen kanji, the picture).
        QCOMPARE(view->Board().grab().toImage(), atSize->Board().grab().toImage());
        const auto boxes = view->findChildren<ui::PictureBoxWidget*>();
        const auto atSizeBoxes = atSize->findChildren<ui::PictureBoxWidget*>();
        QCOMPARE(boxes.size(), atSizeBoxes.size());
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            QCOMPARE(boxes[i]->grab().toImage(), atSizeBoxes[i]->grab().toImage());
        }
        // The captions, stretched while the edge moved, are laid out for the size again.
        for (int n = int(Ctl::Label1); n <= int(Ctl::Label13); ++n) {
            QCOMPARE(view->LabelFor(Ctl(n))->grab().toImage(),
                     atSize->LabelFor(Ctl(n))->grab().toImage());
        }
    }
};

QTEST_MAIN(PicturesTest)

#include "pictures_test.moc"
