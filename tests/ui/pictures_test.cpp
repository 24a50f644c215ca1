// The game's BMP decoder: the compiled-in pictures as Qt's own reader sees them, the two row
// orders and row padding, and damaged files turned into null images.
#include <QImageReader>
#include <QResource>
#include <QtTest>
#include <cstdint>

#include "ui/pictures.h"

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
};

QTEST_MAIN(PicturesTest)

#include "pictures_test.moc"
