// The window draws its pictures at any size without loading an image format plugin: the larger
// renditions are read by Qt's own PNG reader alone, as the same pixels Qt reads by guessing.
#include <QFile>
#include <QResource>
#include <QtTest>

#include "game_window.h"
#include "ui/form_view.h"
#include "ui/pictures.h"
#include "window/picture.h"

using namespace jikaban;

namespace {

QStringList ImagePluginsMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("/proc/self/maps unreadable")};
    }
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/")) {
            plugins << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
        }
    }
    plugins.removeDuplicates();
    return plugins;
}

}  // namespace

class ImagePluginsTest : public testing::GameWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init() { Open(); }
    void cleanup() { Close(); }

    // First, while nothing in this process has yet read an image through Qt's guessing reader.
    void aWindowResizedAndRestingLoadsNoImagePlugin() {
        QVERIFY(Show());
        const QSize design = ui::FormView::DesignSize();
        // Past twice the size the kanji and the picture are drawn from their PNG renditions.
        QVERIFY(ui::SourcePath(PictureRef::Glyph(0, 0), ui::DeviceSize({40, 40}, 2.5))
                    .endsWith(QLatin1String(".png")));
        for (const int percent : {110, 150, 200, 250}) {
            view_->resize(design * percent / 100);
            QApplication::processEvents();
        }
        QTimer& settled = TimerNamed("sizeSettled");
        settled.stop();
        Fire(settled);
        QApplication::processEvents();
        const QStringList plugins = ImagePluginsMapped();
        QVERIFY2(plugins.isEmpty(), qPrintable(plugins.join(u' ')));
    }

    void renditionsReadAsQtReadsThemByGuessing_data() {
        QTest::addColumn<bool>("kanji");
        QTest::newRow("a kanji at 250 %") << true;
        QTest::newRow("the picture at 250 %") << false;
    }
    void renditionsReadAsQtReadsThemByGuessing() {
        QFETCH(bool, kanji);
        const PictureRef ref = kanji ? PictureRef::Glyph(1, 4) : PictureRef::Decoration();
        const QString path =
            ui::SourcePath(ref, ui::DeviceSize(kanji ? QSize(40, 40) : QSize(135, 192), 2.5));
        QVERIFY(path.endsWith(QLatin1String(".png")));
        const QResource resource(path);
        QVERIFY(resource.isValid());
        const QImage ours = ui::DecodePng(resource.uncompressedData());
        QVERIFY(!ours.isNull());
        QCOMPARE(ours.format(), QImage::Format_RGB32);
        QCOMPARE(
            ours,
            QImage::fromData(resource.uncompressedData()).convertToFormat(QImage::Format_RGB32));
        // And bytes that are no PNG are no picture.
        QVERIFY(ui::DecodePng(resource.uncompressedData().left(64)).isNull());
    }
};

QTEST_MAIN(ImagePluginsTest)
#include "image_plugins_test.moc"
