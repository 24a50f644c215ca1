// The window as drawn: designed geometry at any size, fonts and texts, tile ink, rings, the
// miss flash, the wave, the pointer's shapes and device pixels.
#include <QCryptographicHash>
#include <QDir>
#include <QPixmapCache>
#include <QRawFont>
#include <map>
#include <utility>

#include "ui/appearance.h"
#include "ui/laid_out_captions.h"
#include "window_play.h"

using namespace jikaban;

namespace {

// Counts the paint events a widget is sent.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace

class FormDrawingTest : public testing::WindowPlay {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void init() {
        Open();
        QVERIFY(Show());
    }

    void cleanup() { Close(); }

    void geometry_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("150%") << 1.5;
        QTest::newRow("200%") << 2.0;
    }

    void geometry() {
        QFETCH(double, scale);
        const QSize size = ui::FormView::DesignSize() * scale;
        view_->resize(size);
        QVERIFY(std::abs(view_->Scale() - scale) < 0.002);
        for (const layout::ControlDesign& d : layout::Controls()) {
            QWidget* w = view_->WidgetFor(d.id);
            QVERIFY(w != nullptr);
            const QRect want = Expected(d, view_->Scale(), view_->Origin());
            // Where the window shows it: cells and bars stand on the board's widget.
            const QRect got = d.id.name == Ctl::Picture3
                                  ? w->geometry()
                                  : QRect(w->mapTo(view_.get(), QPoint()), w->size());
            if (scale == 1.0) {
                QCOMPARE(got, want);
            } else {
                QVERIFY2(Near(got, want),
                         qPrintable(
                             QStringLiteral("control %1/%2").arg(int(d.id.name)).arg(d.id.index)));
            }
        }
    }

    void keepsAspectRatioCentred() {
        view_->resize(1400, 700);  // wide: the design is scaled to the height and centred
        const double scale = 700.0 / 669;
        QCOMPARE(view_->Scale(), scale);
        QCOMPARE(view_->Origin().y(), 0);
        QVERIFY(std::abs(view_->Origin().x() - (1400 - 681 * scale) / 2) <= 1);
    }

    void designedFontResolvesToIPAPGothic() {
        for (Ctl name : {Ctl::Label1, Ctl::Label6, Ctl::Label3}) {
            QCOMPARE(QFontInfo(view_->LabelFor(name)->font()).family(),
                     QStringLiteral("IPAPGothic"));
        }
        QCOMPARE(QFontInfo(view_->TextBoxFor(Ctl::Text1)->font()).family(),
                 QStringLiteral("IPAPGothic"));
        QCOMPARE(QFontInfo(view_->ButtonFor(Ctl::Command1)->font()).family(),
                 QStringLiteral("IPAPGothic"));
        QCOMPARE(view_->LabelFor(Ctl::Label2)->font().pixelSize(), 15);  // 11.25 pt at 96 dpi
        QCOMPARE(view_->LabelFor(Ctl::Label8)->font().pixelSize(), 24);  // 18 pt
    }

    // The fixed texts as the window shows them, each in its designed size (pixels at 96 dpi),
    // weight and slant, on the side it is designed to stand: a changed character, a wrong font
    // or a wrong alignment shows here.
    void showsTheDesignedTextsInTheDesignedFonts() {
        // The rules text, built piece by piece so every space is counted.
        const QString ideo = QStringLiteral("　");
        const QString rules = ideo + QStringLiteral("字花盤") + ideo +
                              QStringLiteral("（ＨＰ公開版") + ideo + QStringLiteral("全２問）") +
                              QString(14, u' ') + ideo.repeated(12) + QStringLiteral("ルール") +
                              ideo + ideo +
                              QStringLiteral(
                                  "９Ｘ９のワクに９個の漢字が縦９列・横９列のおよび太線"
                                  "で囲まれた３Ｘ３の各ブロックに重複しないように１文字"
                                  "ずつ入ります。");
        enum Side { Left, Centre };
        struct Case {
            Ctl name;
            QString text;
            int pixels;
            bool bold, italic;
            Side side;
        };
        // clang-format off
        const Case cases[] = {
            {Ctl::Label1,   QStringLiteral("第　　　　問"),                    21, false, false, Left},
            {Ctl::Label2,   QStringLiteral("使用する漢字"),                    15, false, false, Centre},
            {Ctl::Label3,   QString(),                                         15, true,  false, Centre},
            {Ctl::Label4,   QStringLiteral("お手つき回数　　　　回"),          15, false, false, Left},
            {Ctl::Label5,   QStringLiteral("　選択した漢字"),                  15, false, false, Left},
            {Ctl::Label6,   rules,                                             19, true,  false, Left},
            {Ctl::Label7,   QStringLiteral("時間"),                            21, false, false, Centre},
            {Ctl::Label8,   QStringLiteral("trobalkギャラリー　パズルコーナー"), 24, false, false, Centre},
            {Ctl::Label9,   QStringLiteral("字花盤"),                          19, false, true,  Centre},
            {Ctl::Label12,  QStringLiteral("ご意見ご感想はこちらまで"),        15, false, false, Centre},
            {Ctl::Text1,    QStringLiteral("1"),                               19, false, false, Centre},
            {Ctl::Text3,    QStringLiteral("-1:-1:-1"),                        24, true,  false, Centre},
            {Ctl::Command1, QStringLiteral("問題セット"),                      15, false, false, Centre},
            {Ctl::Command2, QStringLiteral("解答を見る"),                      15, false, false, Centre},
            {Ctl::Command3, QStringLiteral("▲"),                               12, false, false, Centre},
            {Ctl::Command4, QStringLiteral("▼"),                               12, false, false, Centre},
        };
        // clang-format on
        for (const Case& c : cases) {
            QWidget* w = view_->WidgetFor(IdOf(c.name));
            const QString name = QStringLiteral("control %1").arg(int(c.name));
            if (auto* label = qobject_cast<QLabel*>(w)) {
                QCOMPARE(label->text(), c.text);
                if (!c.text.isEmpty() && c.name != Ctl::Label6) {
                    // Where the ink stands: after the leading spaces from the left edge, or with
                    // equal room either side (an italic's ink leans a few pixels to the right).
                    qsizetype lead = 0;
                    while (c.text[lead].isSpace()) {
                        ++lead;
                    }
                    const double indent =
                        QFontMetricsF(label->font()).horizontalAdvance(c.text.left(lead));
                    const auto [left, right] = InkMargins(label->grab().toImage());
                    const bool placed =
                        c.side == Left ? std::abs(left - indent) <= 2 : std::abs(left - right) <= 6;
                    QVERIFY2(placed, qPrintable(name + QStringLiteral(": ink %1 px from the left, "
                                                                      "%2 px from the right")
                                                           .arg(left)
                                                           .arg(right)));
                }
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                QCOMPARE(button->text(), c.text);
            } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
                QCOMPARE(box->text(), c.text);
                QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask,
                         c.side == Left ? Qt::AlignLeft : Qt::AlignHCenter);
            } else {
                QFAIL(qPrintable(name + QStringLiteral(" shows no text")));
            }
            QVERIFY2(w->font().pixelSize() == c.pixels, qPrintable(name));
            QVERIFY2(w->font().bold() == c.bold, qPrintable(name));
            QVERIFY2(w->font().italic() == c.italic, qPrintable(name));
        }
        // Our own texts: the gallery, reserved example addresses only, a date of making at the end.
        QVERIFY(view_->LabelFor(Ctl::Label10)->text().contains(QStringLiteral("ギャラリー")));
        QVERIFY(view_->LabelFor(Ctl::Label11)->text().contains(QStringLiteral("example.invalid")));
        QVERIFY(view_->LabelFor(Ctl::Label13)->text().endsWith(QStringLiteral("作成")));
    }

    // The whole window as it first shows, pixel for pixel, against a picture of it taken when
    // every caption was still measured, broken and shaped as the window opened: the captions laid
    // out ahead of time must draw the very same pixels, and a caption moved by a pixel, a glyph
    // drawn from another face or another size changes the picture. At a scale no caption was laid
    // out for ahead of time, the window is pinned too. A changed picture is left in the temporary
    // folder for a look.
    void theWindowDrawsAsRecorded_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QByteArray>("sha1");
        QTest::newRow("100%") << 1.0
                              << QByteArrayLiteral("cd9c294dedb04c05255ac9f33d22c6feeb770e68");
        QTest::newRow("150%") << 1.5
                              << QByteArrayLiteral("7464ded81e727f8f1146cecb550b54683a20e78c");
    }

    void theWindowDrawsAsRecorded() {
        QFETCH(double, scale);
        QFETCH(QByteArray, sha1);
        // The pictures were taken with the face and the Qt the captions were laid out in; another
        // version of either draws its own pixels.
        const QString face =
            ui::FaceIdentity(ui::DesignFont(layout::Font{1125, false, false}, 1.0));
        if (face != QStringView(ui::LaidOutFace())) {
            QSKIP(qPrintable(QStringLiteral("recorded in %1, this machine has %2")
                                 .arg(QStringView(ui::LaidOutFace()).toString(), face)));
        }
        view_->resize(ui::FormView::DesignSize() * scale);
        // The window as it rests at that size, its pictures drawn smoothly.
        if (QTimer& settled = TimerNamed("sizeSettled"); settled.isActive()) {
            Fire(settled);
        }
        QApplication::processEvents();
        const QImage shot = view_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (int y = 0; y < shot.height(); ++y) {
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(shot.constScanLine(y)),
                                        shot.width() * 4));
        }
        const QByteArray got = hash.result().toHex();
        if (got != sha1) {
            const QString file = QDir::temp().filePath(
                QStringLiteral("jikaban-window-%1.png").arg(qRound(scale * 100)));
            shot.save(file);
            QFAIL(qPrintable(QStringLiteral("the window draws otherwise (sha1 %1), kept in %2")
                                 .arg(QString::fromLatin1(got), file)));
        }
    }

    void captionsAroundTextBoxesReadOnOneLine_data() { geometry_data(); }

    void captionsAroundTextBoxesReadOnOneLine() {
        QFETCH(double, scale);
        view_->resize(ui::FormView::DesignSize() * scale);
        for (Ctl name : {Ctl::Label1, Ctl::Label4, Ctl::Label5}) {
            ui::LabelWidget* label = view_->LabelFor(name);
            // Fitted again for this size, not left as first laid out.
            QCOMPARE(label->font().pixelSize(),
                     ui::DesignFont(layout::Find({name, 0})->font, view_->Scale()).pixelSize());
            const double width = QFontMetricsF(label->font()).horizontalAdvance(label->text());
            QVERIFY2(width <= label->width(), qPrintable(label->text()));
        }
        QVERIFY(view_->LabelFor(Ctl::Label1)->Stretch() < 100);
        QCOMPARE(view_->LabelFor(Ctl::Label6)->Stretch(), 100);  // the rules text wraps instead
    }

    void marksBesideABarReachItsEdge_data() { geometry_data(); }

    // A cell beside a thick bar shows its last column or row, no neighbour lying over it: the
    // cursor's and the chosen kanji's frames reach that edge as they reach the others, with no
    // stripe of the tile's colour beyond them.
    void marksBesideABarReachItsEdge() {
        QFETCH(double, scale);
        view_->resize(ui::FormView::DesignSize() * scale);
        Click(view_->ButtonFor(Ctl::Command1));
        const puzzle::Problem& p = puzzle::kProblem1;
        const auto besideBars = [](int i) { return RowOf(i) % 3 == 2 && ColumnOf(i) % 3 == 2; };
        int empty = -1, given = -1;
        for (int i = kCellCount - 1; i >= 0; --i) {
            if (besideBars(i)) {
                (p.givens[i] == 0 ? empty : given) = i;
            }
        }
        QVERIFY(empty >= 0 && given >= 0);
        ChooseSlot(p.givens[given] - 1);
        view_->Cell(empty)->setFocus(Qt::OtherFocusReason);
        QVERIFY(view_->Board().CellMarks(empty).cursor &&
                view_->Board().CellMarks(given).highlight);
        const QColor grid(96, 96, 96);
        for (const double ratio : {1.0, 2.0}) {
            for (const int cell : {empty, given}) {
                const QColor tile = ui::ToQColor(form_->Picture1[cell].BackColor());
                const QImage shown = Shown(view_->Cell(cell), ratio);
                const int last = shown.width() - 1;
                // Along each edge by the bars, wherever the opposite edge shows a frame.
                for (int k = 0; k <= last; ++k) {
                    for (const auto& [near, far] : {std::pair{QPoint(0, k), QPoint(last, k)},
                                                    {QPoint(k, 0), QPoint(k, last)}}) {
                        const QColor frame = shown.pixelColor(near);
                        if (frame != tile && frame != grid) {
                            QVERIFY2(shown.pixelColor(far) != tile,
                                     qPrintable(QStringLiteral("cell %1 at %2,%3 ratio %4")
                                                    .arg(cell)
                                                    .arg(far.x())
                                                    .arg(far.y())
                                                    .arg(ratio)));
                        }
                    }
                }
            }
        }
    }

    // Dragged by its edge, the window shows its captions as last laid out, stretched, from the
    // second step on, and lays them out once the size rests, in the fonts fitted to it. A
    // caption that changes meanwhile is laid out at once.
    void captionsStretchedWhileDraggedAreLaidOutAtRest() {
        Click(view_->ButtonFor(Ctl::Command1));
        const QSize design = ui::FormView::DesignSize();
        const auto stretched = [this](Ctl name) { return view_->LabelFor(name)->Stretched(); };
        view_->resize(design * 1.2);
        QApplication::processEvents();
        for (int n = int(Ctl::Label1); n <= int(Ctl::Label13); ++n) {
            QVERIFY(!stretched(Ctl(n)));  // one step may be all there is: a maximised window
        }
        view_->resize(design * 1.37);
        QApplication::processEvents();
        for (int n = int(Ctl::Label1); n <= int(Ctl::Label13); ++n) {
            QVERIFY2(stretched(Ctl(n)), qPrintable(view_->LabelFor(Ctl(n))->text()));
        }
        ChooseSlot(0);
        for (int miss = 0; miss < 10; ++miss) {
            Click(view_->Cell(2));
        }
        QCOMPARE(Label3(), QStringLiteral("お手つきを１０回したのでやり直しです。"));
        QVERIFY(!stretched(Ctl::Label3));
        QCOMPARE(view_->LabelFor(Ctl::Label3)->Lines().size(), 2U);

        QTimer& settled = TimerNamed("sizeSettled");
        QVERIFY(settled.isActive());
        Fire(settled);
        QApplication::processEvents();
        for (int n = int(Ctl::Label1); n <= int(Ctl::Label13); ++n) {
            const ui::LabelWidget* label = view_->LabelFor(Ctl(n));
            QVERIFY2(!label->Stretched(), qPrintable(label->text()));
            QCOMPARE(label->font().pixelSize(),
                     ui::DesignFont(layout::Find(IdOf(Ctl(n)))->font, view_->Scale()).pixelSize());
        }
    }

    // While the size changes Qt's pixmap cache has no room, so that neither Fusion's bevels of
    // each step's size nor their names are kept (Qt 6.4 keeps the name of every pixmap it has
    // held until it is asked for again); once the size rests, or the window goes, it has its
    // room back. Qt's fonts are let go each time the drag has moved 5 % from where they last
    // were, and kept over the shorter steps between: a kept font keeps its engine.
    void aDragKeepsNoBevelsAndLetsGoOfTheFontsItLeavesBehind() {
        const QSize design = ui::FormView::DesignSize();
        const int limit = QPixmapCache::cacheLimit();
        QVERIFY(limit > 0);
        Fire(TimerNamed("sizeSettled"));  // a rest with no resize before it changes nothing
        QCOMPARE(QPixmapCache::cacheLimit(), limit);
        const QFont probe = view_->LabelFor(Ctl::Label1)->font();
        QRawFont engine = QRawFont::fromFont(probe);
        QVERIFY(engine.isValid());
        const auto fontsLetGo = [&engine, &probe] {
            QRawFont now = QRawFont::fromFont(probe);
            const bool kept = now == engine;
            engine = std::move(now);
            return !kept;
        };
        const auto step = [this, design](double scale) {
            view_->resize(design * scale);
            QApplication::processEvents();
        };
        for (const double scale : {1.01, 1.03, 1.04}) {
            step(scale);
            QVERIFY2(!fontsLetGo(), qPrintable(QString::number(scale)));
            QCOMPARE(QPixmapCache::cacheLimit(), 0);
        }
        step(1.06);  // 6 % from where the drag began
        QVERIFY(fontsLetGo());
        for (const double scale : {1.08, 1.10, 1.04}) {  // within 5 % of 1.06, either way
            step(scale);
            QVERIFY2(!fontsLetGo(), qPrintable(QString::number(scale)));
        }
        step(1.00);
        QVERIFY(fontsLetGo());

        Fire(TimerNamed("sizeSettled"));
        QCOMPARE(QPixmapCache::cacheLimit(), limit);
        QVERIFY(fontsLetGo());  // every size's, before the captions are laid out at rest
        // The next drag measures from the size the last one rested at.
        step(0.97);
        QVERIFY(!fontsLetGo());
        QCOMPARE(QPixmapCache::cacheLimit(), 0);
        step(0.94);
        QVERIFY(fontsLetGo());
        Close();
        QCOMPARE(QPixmapCache::cacheLimit(), limit);
    }

    // Once the size rests the window is drawn at it there and then, before the heap is trimmed,
    // so that what drawing it frees is given back too: nothing is left for the event loop.
    void theRestingWindowIsDrawnBeforeTheHeapIsTrimmed() {
        const QSize design = ui::FormView::DesignSize();
        for (const double scale : {1.1, 1.2, 1.0}) {
            view_->resize(design * scale);
            QApplication::processEvents();
        }
        const PaintCounter label(view_->LabelFor(Ctl::Label1));
        Fire(TimerNamed("sizeSettled"));
        QCOMPARE(label.paints, 1);  // its caption laid out for the resting size, drawn at once
        QApplication::processEvents();
        QCOMPARE(label.paints, 1);
    }

    // The tenth miss's message at 100 % and 200 %: the same even lines at both sizes (never
    // 「す。」 alone), none opening with a closing mark, each within the label.
    void tenMissMessageSetsEvenLines() {
        Click(view_->ButtonFor(Ctl::Command1));
        ChooseSlot(0);
        for (int miss = 0; miss < 10; ++miss) {
            Click(view_->Cell(2));
        }
        QCOMPARE(Label3(), QStringLiteral("お手つきを１０回したのでやり直しです。"));
        QStringList atDesign;
        for (const double scale : {1.0, 2.0}) {
            view_->resize(ui::FormView::DesignSize() * scale);
            const ui::LabelWidget* label = view_->LabelFor(Ctl::Label3);
            const QFontMetricsF metrics(label->font());
            QStringList lines;
            double shortest = label->width(), longest = 0;
            for (const ui::TextLine& line : label->Lines()) {
                lines << line.text;
                QVERIFY2(!line.text.startsWith(u'。') && !line.text.startsWith(u'、'),
                         qPrintable(line.text));
                const double width = metrics.horizontalAdvance(line.text);
                QVERIFY2(width <= label->width(), qPrintable(line.text));
                shortest = std::min(shortest, width);
                longest = std::max(longest, width);
            }
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.join(QString()), Label3());
            QVERIFY2(shortest >= 0.75 * longest, qPrintable(lines.join(u'|')));
            if (scale == 1.0) {
                atDesign = lines;
            } else {
                QCOMPARE(lines, atDesign);
            }
        }
    }

    // Below three quarters of the design the kanji and captions stop reading well: the window
    // shrinks no further, and there the rules text keeps its designed lines, 「９Ｘ９」 whole.
    void shrinksNoFurtherThanReadable() {
        QStringList designed;
        for (const ui::TextLine& line : view_->LabelFor(Ctl::Label6)->Lines()) {
            designed << line.text;
        }
        view_->resize(200, 150);
        QCOMPARE(view_->size(), ui::MinimumClientSize(1.0));
        QVERIFY(view_->Scale() >= 0.75);
        const ui::LabelWidget* rules = view_->LabelFor(Ctl::Label6);
        const QFontMetricsF metrics(rules->font());
        QStringList lines;
        for (const ui::TextLine& line : rules->Lines()) {
            lines << line.text;
            QVERIFY2(metrics.horizontalAdvance(line.text) <= rules->width(), qPrintable(line.text));
        }
        QCOMPARE(lines, designed);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].startsWith(QStringLiteral("９Ｘ９")));
    }

    void captionsEndBeforeTheButtonsOverThem_data() { geometry_data(); }

    // ▲ and ▼ stand over the end of 「第　　　　問」's line and 「解答を見る」 over that of the
    // miss count's: the caption must end where the button begins, not run on beneath it.
    void captionsEndBeforeTheButtonsOverThem() {
        QFETCH(double, scale);
        view_->resize(ui::FormView::DesignSize() * scale);
        QStringList covered;
        for (int n = int(Ctl::Label1); n <= int(Ctl::Label13); ++n) {
            const ui::LabelWidget* label = view_->LabelFor(Ctl(n));
            const QRect line(label->x(), label->y(), label->width(), label->height() / 2);
            const double advance = QFontMetricsF(label->font()).horizontalAdvance(label->text());
            const double start =
                label->x() + (layout::Find(IdOf(Ctl(n)))->align == layout::Align::Centre
                                  ? (label->width() - advance) / 2
                                  : 0.0);
            for (int b = int(Ctl::Command1); b <= int(Ctl::Command4); ++b) {
                const QPushButton* button = view_->ButtonFor(Ctl(b));
                if (button->x() <= line.left() || !button->geometry().intersects(line)) {
                    continue;
                }
                covered += label->text() + u' ' + button->text();
                // Half a pixel for the rounding of positions and glyph advances.
                QVERIFY2(start + advance <= button->x() + 0.5,
                         qPrintable(QStringLiteral("%1 runs %2 px under %3")
                                        .arg(label->text())
                                        .arg(start + advance - button->x())
                                        .arg(button->text())));
            }
        }
        QCOMPARE(covered,
                 (QStringList{QStringLiteral("第　　　　問 ▲"), QStringLiteral("第　　　　問 ▼"),
                              QStringLiteral("お手つき回数　　　　回 解答を見る")}));
    }

    void inkContrastsWithEachTileColour_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QColor>("ink");
        const QColor black(0, 0, 0), white(255, 255, 255);
        const QColor inks[9] = {black, white, black, white, black, white, black, black, black};
        for (int k = 0; k < 9; ++k) {
            QTest::addRow("slot%d", k) << k << inks[k];
        }
    }

    void inkContrastsWithEachTileColour() {
        QFETCH(int, slot);
        QFETCH(QColor, ink);
        const QColor tile = PaletteColour(slot);
        QCOMPARE(ui::InkOn(tile), ink);
        const QColor other = ink == QColor(0, 0, 0) ? QColor(255, 255, 255) : QColor(0, 0, 0);
        QVERIFY(ui::ContrastRatio(tile, ink) >= ui::ContrastRatio(tile, other));
        // The tile shows its colour where the glyph has paper and the ink where it has strokes.
        const QImage image = view_->PaletteSlot(slot)->grab().toImage();
        int inkPixels = 0, tilePixels = 0;
        for (int y = 4; y < 37; ++y) {
            for (int x = 4; x < 37; ++x) {
                const QColor c = image.pixelColor(x, y);
                inkPixels += c == ink;
                tilePixels += c == tile;
            }
        }
        QVERIFY(inkPixels > 50);
        QVERIFY(tilePixels > 300);
    }

    void chosenKanjiRingsItsCellsAndFinishedKanjiRingItsTile() {
        Click(view_->ButtonFor(Ctl::Command1));
        const puzzle::Problem& p = puzzle::kProblem1;
        ChooseSlot(0);  // palette number 1
        for (int i = 0; i < kCellCount; ++i) {
            QCOMPARE(view_->Board().CellMarks(i).highlight, p.givens[i] == 1);
        }
        QVERIFY(!view_->PaletteSlot(0)->Marks().done);
        for (int i = 0; i < kCellCount; ++i) {
            if (p.givens[i] == 0 && p.solution[i] == 1) {
                Click(view_->Cell(i));
            }
        }
        QVERIFY(view_->PaletteSlot(0)->Marks().done);
        QVERIFY(!view_->PaletteSlot(1)->Marks().done);
        for (int i = 0; i < kCellCount; ++i) {
            QCOMPARE(view_->Board().CellMarks(i).highlight, p.solution[i] == 1);
        }
        QVERIFY(view_->PaletteSlot(0)->toolTip().contains(QStringLiteral("あと0個")));
        QVERIFY(view_->PaletteSlot(1)->toolTip().startsWith(QStringLiteral("桜（さくら")));
        // The frame keeps to the tile's edge: inside it, the tile and glyph are drawn untouched.
        const QImage ringed = Shown(view_->Cell(1));
        ChooseSlot(1);
        const QImage plain = Shown(view_->Cell(1));
        QCOMPARE(ringed.pixelColor(1, 20), QColor(0, 0, 0));
        QCOMPARE(ringed.pixelColor(2, 20), QColor(255, 255, 255));
        int changedInside = 0, changedEdge = 0;
        for (int y = 0; y < ringed.height(); ++y) {
            for (int x = 0; x < ringed.width(); ++x) {
                const bool edge =
                    x < 5 || y < 5 || x >= ringed.width() - 5 || y >= ringed.height() - 5;
                (edge ? changedEdge : changedInside) += ringed.pixel(x, y) != plain.pixel(x, y);
            }
        }
        QCOMPARE(changedInside, 0);
        QVERIFY(changedEdge > 100);
    }

    void missFlashesTheCellUntilTheFlashTimerEnds() {
        Click(view_->ButtonFor(Ctl::Command1));
        ChooseSlot(0);
        Click(view_->Cell(2));
        QCOMPARE(form_->MissCount, 1);
        QVERIFY(view_->Board().CellMarks(2).flash);
        QVERIFY(TimerNamed("missFlash").isActive());
        QCOMPARE(TimerNamed("missFlash").interval(), aids::Aids::kFlashMs);
        const QImage flashing = Shown(view_->Cell(2));
        QCOMPARE(flashing.pixelColor(1, 20), QColor(230, 0, 0));
        // Across the whole tile, and on the miss count too.
        const QColor middle = flashing.pixelColor(20, 20);
        QVERIFY2(middle.red() > 200 && middle.green() < 120, qPrintable(middle.name()));
        const QColor count = CountBoxColour();
        QVERIFY2(count.red() > 200 && count.green() < 60, qPrintable(count.name()));
        Fire(TimerNamed("missFlash"));  // what the timer does when it fires
        QVERIFY(!view_->Board().CellMarks(2).flash);
        QCOMPARE(Shown(view_->Cell(2)).pixelColor(2, 20), QColor(192, 192, 192));
        QCOMPARE(Shown(view_->Cell(2)).pixelColor(20, 20), QColor(192, 192, 192));
        QCOMPARE(CountBoxColour(), QColor(255, 255, 255));
    }

    void deviceRatioTwoDrawsTwiceThePixels() {
        Click(view_->ButtonFor(Ctl::Command1));
        const QWidget* cell = view_->Cell(0);
        const QImage image = Shown(cell, 2);
        QCOMPARE(image.size(), cell->size() * 2);
        // Smooth scaling leaves intermediate tones where a 1:1 copy would repeat pixel pairs.
        int differingPairs = 0;
        for (int y = 8; y < 72; ++y) {
            for (int x = 8; x < 72; x += 2) {
                differingPairs += image.pixel(x, y) != image.pixel(x + 1, y);
            }
        }
        QVERIFY(differingPairs > 20);
    }

    // Drawing only: the chosen tile, the givens, the cursor's lines, the ended board.
    void theBoardShowsItsStateAtAGlance() {
        Activate();
        Click(view_->ButtonFor(Ctl::Command1));
        ChooseSlot(3);
        for (int k = 0; k < 9; ++k) {
            QCOMPARE(view_->PaletteSlot(k)->Marks().chosen, k == 3);
        }
        const QImage chosen = view_->PaletteSlot(3)->grab().toImage();
        QCOMPARE(chosen.pixelColor(1, 20), QColor(0, 0, 0));
        QCOMPARE(chosen.pixelColor(5, 20), QColor(255, 255, 255));
        // A given kanji stands on stripes inside the edge band, the same kanji placed on its
        // plain colour: much of what the band encloses differs.
        ChooseSlot(3);
        Click(view_->Cell(17));
        ChooseSlot(5);
        Click(view_->Cell(2));
        ChooseSlot(7);  // no cell framed as holding the chosen kanji
        QCOMPARE(form_->Picture1[17].Picture(), form_->Picture1[0].Picture());
        const QImage given = Shown(view_->Cell(0)), placed = Shown(view_->Cell(17));
        int inside = 0, differing = 0;
        for (int y = 4; y < given.height() - 5; ++y) {
            for (int x = 4; x < given.width() - 5; ++x) {
                ++inside;
                differing += given.pixel(x, y) != placed.pixel(x, y);
            }
        }
        QVERIFY2(differing * 100 >= inside * 15, qPrintable(QString::number(differing)));
        // The cursor stands on cell 2: the cells of its row, column and block are tinted, the
        // empty ones washed clearly blue, the filled ones along their edge; others are not.
        const QColor tinted = CellPixel(4, 20, 20);
        QVERIFY2(tinted.blue() - tinted.red() > 50, qPrintable(tinted.name()));
        QCOMPARE(CellPixel(20, 20, 20), tinted);  // same block
        QCOMPARE(CellPixel(13, 20, 20), QColor(192, 192, 192));
        QCOMPARE(CellPixel(0, 1, 20), QColor(30, 80, 220));  // a given in the cursor's row
        QCOMPARE(CellPixel(14, 1, 20), PaletteColour(1));    // a given elsewhere
        // The answer shown and hidden takes the keyboard off the board, not the lines.
        Click(view_->ButtonFor(Ctl::Command2));
        Click(view_->ButtonFor(Ctl::Command2));
        QVERIFY(!view_->Cell(2)->hasFocus());
        QCOMPARE(CellPixel(4, 20, 20), tinted);
        // Ten misses end the game: the unfilled cells are veiled, dark and crossed in red, until
        // a new board.
        for (int n = 0; n < 10; ++n) {
            Click(view_->Cell(3));
        }
        Fire(TimerNamed("missFlash"));
        QVERIFY(view_->Board().CellMarks(13).veil);
        QVERIFY2(qGray(CellPixel(13, 20, 8).rgb()) < 90, qPrintable(CellPixel(13, 20, 8).name()));
        const QColor cross = CellPixel(13, 20, 20);
        QVERIFY2(cross.red() > 180 && cross.green() < 60, qPrintable(cross.name()));
        for (int i = 0; i < kCellCount; ++i) {
            const ui::TileMarks& m = view_->Board().CellMarks(i);
            QVERIFY(!m.cursor && !m.tint && !m.highlight);
        }
        QCOMPARE(Label3(), QStringLiteral("お手つきを１０回したのでやり直しです。"));
        QVERIFY(!view_->Board().CellMarks(0).veil);
        Click(view_->ButtonFor(Ctl::Command1));
        QVERIFY(!view_->Board().CellMarks(13).veil);
    }

    // The board repaints only the cells an input changed. After every kind of input, what the
    // window holds on screen must be what drawing the whole board afresh gives.
    void theBoardOnScreenMatchesTheBoardDrawnWhole() {
        Activate();
        const QRect board = view_->Board().geometry();
        auto check = [&](const char* step) {
            // The window's pending repaint now, as its platform timer would deliver it.
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(view_->windowHandle(), &request);
            const QImage screen = view_->screen()->grabWindow(view_->winId()).toImage();
            const QImage whole = view_->grab().toImage();
            QVERIFY2(!screen.isNull(), step);
            QVERIFY2(screen.copy(board).convertToFormat(QImage::Format_RGB32) ==
                         whole.copy(board).convertToFormat(QImage::Format_RGB32),
                     step);
        };
        const puzzle::Problem& p = puzzle::kProblem1;
        check("start-up, the answer shown");
        Click(view_->ButtonFor(Ctl::Command1));
        check("a new board");
        ChooseSlot(kProblem1Solution(2) - 1);
        check("a kanji chosen: its cells framed");
        Click(view_->Cell(2));
        check("a right placement, the cursor and its lines moved");
        Click(view_->Cell(3));
        check("a miss, flashing");
        Fire(TimerNamed("missFlash"));
        check("the flash over");
        ChooseSlot(0);
        RightClick(view_->Cell(40));
        ChooseSlot(4);
        RightClick(view_->Cell(40));
        check("two notes");
        for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right}) {
            Key(key);
            check("the cursor moved by the keys");
        }
        Click(view_->ButtonFor(Ctl::Command2));
        check("the answer laid over the board");
        Click(view_->Cell(10));
        check("a click on the answer");
        Click(view_->ButtonFor(Ctl::Command2));
        check("the answer taken away");
        for (int k = 0; k < 9; ++k) {
            ChooseSlot(k);
            for (int i = 0; i < kCellCount; ++i) {
                if (p.givens[i] == 0 && p.solution[i] == k + 1 &&
                    form_->Picture1[i].BackColor() == EmptyCellColour) {
                    Click(view_->Cell(i));
                }
            }
        }
        check("the board finished, the flash starting");
        while (TimerNamed("finishWave").isActive()) {
            Fire(TimerNamed("finishWave"));
            check("the flash running across the board");
        }
    }

    // The last kanji sends a flash across the board from its top left corner, one step a tick of
    // its timer; then the finished board rests with no play marks, and the message, the clock
    // and the count are the game's own.
    void completionFlashesAcrossTheBoardThenRests() {
        Activate();
        Click(view_->ButtonFor(Ctl::Command1));
        const puzzle::Problem& p = puzzle::kProblem1;
        for (int k = 0; k < 9; ++k) {
            ChooseSlot(k);
            for (int i = 0; i < kCellCount; ++i) {
                if (p.givens[i] == 0 && p.solution[i] == k + 1) {
                    Click(view_->Cell(i));
                }
            }
        }
        QVERIFY(Label3().startsWith(QStringLiteral("正解です。時間は")));
        QVERIFY(TimerNamed("finishWave").isActive());
        QCOMPARE(TimerNamed("finishWave").interval(), aids::Aids::kWaveStepMs);
        QVERIFY(view_->Board().CellMarks(0).wave);
        QVERIFY(!view_->Board().CellMarks(80).wave);
        QCOMPARE(CellPixel(0, 1, 20), QColor(255, 200, 0));  // a golden edge round a lit cell
        int steps = 0;
        bool lastLit = false;
        while (TimerNamed("finishWave").isActive()) {
            Fire(TimerNamed("finishWave"));  // what the timer does when it fires
            lastLit = lastLit || view_->Board().CellMarks(80).wave;
            QVERIFY(++steps <= aids::Aids::kWaveSteps);
        }
        QVERIFY(lastLit);
        for (int i = 0; i < kCellCount; ++i) {
            const ui::TileMarks& m = view_->Board().CellMarks(i);
            QVERIFY(!m.wave && !m.cursor && !m.tint && !m.highlight && !m.flash);
        }
        for (int k = 0; k < 9; ++k) {
            QVERIFY(!view_->PaletteSlot(k)->Marks().chosen);
            QVERIFY(view_->PaletteSlot(k)->Marks().done);
        }
        // Every cell stays framed in gold while the finished board stands.
        QCOMPARE(CellPixel(0, 1, 20), QColor(150, 95, 0));
        QCOMPARE(CellPixel(80, 1, 20), QColor(150, 95, 0));
        QCOMPARE(form_->MissCount, 0);
        QCOMPARE(view_->TextBoxFor(Ctl::Text2)->text(), QStringLiteral("0"));
        QCOMPARE(view_->TextBoxFor(Ctl::Text3)->text(), QString());
        QVERIFY(Label3().startsWith(QStringLiteral("正解です。時間は")));
    }

    // A board finished looks finished once its flash has run: each filled cell differs plainly
    // from the same cell on a board ended by the tenth miss, whose filled cells look as in play.
    void aFinishedBoardLooksUnlikeOneEndedByMisses() {
        Click(view_->ButtonFor(Ctl::Command1));
        ChooseSlot(kProblem1Solution(2) - 1);
        Click(view_->Cell(2));
        for (int n = 0; n < 10; ++n) {
            Click(view_->Cell(3));
        }
        Fire(TimerNamed("missFlash"));
        QVERIFY(Label3().startsWith(QStringLiteral("お手つきを")));
        std::map<int, QImage> endedByMisses;
        for (int i = 0; i < kCellCount; ++i) {
            if (form_->Picture1[i].BackColor() != EmptyCellColour) {
                endedByMisses[i] = Shown(view_->Cell(i));
            }
        }
        QCOMPARE(endedByMisses.size(), std::size_t{34});
        Click(view_->ButtonFor(Ctl::Command1));
        const puzzle::Problem& p = puzzle::kProblem1;
        for (int k = 0; k < 9; ++k) {
            ChooseSlot(k);
            for (int i = 0; i < kCellCount; ++i) {
                if (p.givens[i] == 0 && p.solution[i] == k + 1) {
                    Click(view_->Cell(i));
                }
            }
        }
        while (TimerNamed("finishWave").isActive()) {
            Fire(TimerNamed("finishWave"));
        }
        for (const auto& [cell, ended] : endedByMisses) {
            const QImage finished = Shown(view_->Cell(cell));
            int differing = 0;
            for (int y = 0; y < finished.height(); ++y) {
                for (int x = 0; x < finished.width(); ++x) {
                    differing += finished.pixel(x, y) != ended.pixel(x, y);
                }
            }
            QVERIFY2(
                differing * 10 >= finished.width() * finished.height(),
                qPrintable(QStringLiteral("cell %1: %2 pixels differ").arg(cell).arg(differing)));
        }
    }

    void focusRingsEveryControlInTwoTones() {
        Activate();
        Click(view_->ButtonFor(Ctl::Command1));
        RightClick(view_->Cell(14));  // a blue given
        QCOMPARE(QApplication::focusWidget(), view_->Cell(14));
        // The cursor holds the corners of the cell's edge, light outside and dark inside.
        QCOMPARE(CellPixel(14, 1, 5), QColor(255, 255, 255));
        QCOMPARE(CellPixel(14, 2, 5), QColor(0, 0, 0));
        QCOMPARE(CellPixel(14, 5, 1), QColor(255, 255, 255));
        QCOMPARE(CellPixel(14, 20, 1), PaletteColour(1));  // the sides stay free
        // The olive 問題セット and every other button and text box get the same ring.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 view_->ButtonFor(Ctl::Command1), view_->ButtonFor(Ctl::Command2),
                 view_->ButtonFor(Ctl::Command3), view_->TextBoxFor(Ctl::Text1)}) {
            w->setFocus(Qt::TabFocusReason);
            QCOMPARE(view_->ControlFocusRing().Target(), w);
            const QImage shot = view_->grab(w->geometry()).toImage();
            QCOMPARE(shot.pixelColor(0, shot.height() / 2), QColor(0, 0, 0));
            QCOMPARE(shot.pixelColor(1, shot.height() / 2), QColor(0, 0, 0));
            QCOMPARE(shot.pixelColor(2, shot.height() / 2), QColor(255, 255, 255));
            QCOMPARE(shot.pixelColor(3, shot.height() / 2), QColor(255, 255, 255));
        }
        QVERIFY(!view_->Cell(14)->hasFocus());
        QCOMPARE(CellPixel(14, 1, 5), QColor(255, 255, 255));  // the cursor stays on the board
        view_->Cell(14)->setFocus();
        QCOMPARE(view_->ControlFocusRing().Target(), nullptr);
        QVERIFY(view_->ControlFocusRing().isHidden());
    }

    // The pointer over a cell: the hand where the chosen kanji would go, right or wrong alike,
    // "not allowed" where a click is a miss, the arrow where it does nothing.
    void thePointerShowsWhatAClickWouldDo() {
        auto shape = [this](int cell) { return view_->Cell(cell)->cursor().shape(); };
        QCOMPARE(shape(2), Qt::ArrowCursor);  // the answer layer covers the board at start-up
        Click(view_->ButtonFor(Ctl::Command1));
        QCOMPARE(shape(2), Qt::ForbiddenCursor);  // no kanji chosen
        ChooseSlot(kProblem1Solution(2) - 1);
        QCOMPARE(shape(2), Qt::PointingHandCursor);
        QCOMPARE(shape(3), Qt::PointingHandCursor);  // not its kanji: the same hand
        QCOMPARE(shape(0), Qt::ForbiddenCursor);     // a given
        Click(view_->Cell(2));
        QCOMPARE(shape(2), Qt::ForbiddenCursor);  // filled now
        Click(view_->ButtonFor(Ctl::Command2));
        QCOMPARE(shape(3), Qt::ArrowCursor);  // the answer shown over the board
        QCOMPARE(view_->Overlay(3)->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(FormDrawingTest)
#include "form_drawing_test.moc"
