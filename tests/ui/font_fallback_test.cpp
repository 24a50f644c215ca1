// The game's start-up font choice run as the game runs it, once per fontconfig configuration that
// CTest names: the family chosen, the one warning, and that every text the game shows is drawn in
// it, by fontconfig's character set and by the font Qt loads.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

#include "game_fixture.h"
#include "play/game.h"
#include "shown_text.h"
#include "ui/appearance.h"
#include "ui/control_widgets.h"
#include "ui/desktop/font_setup.h"
#include "ui/form_view.h"
#include "ui/label_widget.h"
#include "ui/laid_out_captions.h"
#include "window/layout.h"

using namespace jikaban;

class FontFallbackTest : public QObject {
    Q_OBJECT

public:
    FontFallbackTest(ui::GameFont font, QString expected)
        : font_(std::move(font)), expected_(std::move(expected)) {}

private:
    const ui::GameFont font_;
    const QString expected_;  // the family that should be chosen; empty for none

    QString Family() const { return QString::fromStdString(font_.family); }
    QString Warning() const { return QString::fromStdString(font_.warning); }

private Q_SLOTS:
    void choosesTheExpectedFamily() { QCOMPARE(Family(), expected_); }

    void warnsInOneLineNamingThePackage() {
        if (expected_ == QLatin1String(ui::kSubstituteFamily)) {
            QCOMPARE(Warning(), QString());
            return;
        }
        QVERIFY(Warning().contains(QStringLiteral("fonts-ipafont-gothic")));
        QVERIFY(!Warning().contains(QLatin1Char('\n')));
        if (expected_.isEmpty()) {
            QVERIFY2(Warning().contains(QStringLiteral("no Japanese font")), qPrintable(Warning()));
            return;
        }
        QVERIFY2(Warning().contains(expected_), qPrintable(Warning()));
        const bool gothic = std::find(ui::kJapaneseGothics.begin(), ui::kJapaneseGothics.end(),
                                      expected_.toStdString()) != ui::kJapaneseGothics.end();
        QCOMPARE(Warning().contains(QStringLiteral("no Japanese Gothic")), !gothic);
    }

    void drawsEveryShownTextInIt() {
        if (expected_.isEmpty()) {
            QSKIP("no Japanese face in this configuration: nothing to draw the texts in");
        }
        const QSet<char32_t> shown = testing::EveryShownCharacter();
        QVERIFY(shown.contains(U'０'));  // the miss limit in the messages: １０
        QVERIFY(shown.contains(U'遊'));  // the help
        // fontconfig's view: the character set of the family's own file.
        const FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
        QVERIFY(fonts != nullptr);
        FcCharSet* charset = nullptr;
        for (int i = 0; i < fonts->nfont && charset == nullptr; ++i) {
            FcChar8* name = nullptr;
            for (int k = 0;
                 FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
                if (expected_ == QString::fromUtf8(reinterpret_cast<const char*>(name))) {
                    FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset);
                }
            }
        }
        QVERIFY(charset != nullptr);
        QString missing;
        for (const char32_t c : shown) {
            if (c > 0x20 && c != 0x3000 && FcCharSetHasChar(charset, c) != FcTrue) {
                missing += QString::fromUcs4(&c, 1);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(expected_ + QStringLiteral(" has no ") + missing));
        // Qt's view: the fonts it resolves the captions, the arrow buttons and the help to.
        for (const layout::Font& design :
             {layout::Font{1125, false, false}, layout::Font{1125, true, false}, layout::Font{}}) {
            const QFont font = ui::DesignFont(design, 1.0);
            QCOMPARE(QFontInfo(font).family(), expected_);
            const QRawFont raw = QRawFont::fromFont(font);
            QVERIFY(raw.isValid());
            for (const char32_t c : shown) {
                if (c >= 0x20 && !raw.supportsCharacter(c)) {
                    missing += QString::fromUcs4(&c, 1);
                }
            }
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in ") + expected_ +
                                                   QStringLiteral(": ") + missing));
        }
    }

    // The captions the window opens with were broken ahead of time in the designed face; in any
    // other face each label breaks and measures its caption itself, as with no such table.
    void breaksTheCaptionsInTheFaceFound() {
        if (expected_.isEmpty()) {
            QSKIP("no Japanese face in this configuration: nothing to draw the texts in");
        }
        Form1 form;
        play::Game game(form);
        ui::FormView view(game);
        form.RaiseLoad();
        // The designed face as the table has it: another version of it, or another Qt, breaks
        // its captions itself too.
        const bool designed =
            expected_ == QLatin1String(ui::kSubstituteFamily) &&
            ui::FaceIdentity(ui::DesignFont(layout::Font{1125, false, false}, 1.0)) ==
                QStringView(ui::LaidOutFace());
        for (const layout::ControlDesign& d : layout::Controls()) {
            if (!ui::IsLabel(d.id.name)) {
                continue;
            }
            const ui::LabelWidget& label = *view.LabelFor(d.id.name);
            const QString name = QStringLiteral("label %1").arg(int(d.id.name));
            // An empty caption has nothing to measure, ahead of time or not.
            QVERIFY2(label.LaidOutAhead() == (designed && !label.text().isEmpty()),
                     qPrintable(name));
            const std::vector<ui::TextLine> broken = ui::DesignLines(label.text(), d, label.Room());
            QVERIFY2(
                std::equal(broken.begin(), broken.end(), label.Lines().begin(), label.Lines().end(),
                           [](const ui::TextLine& a, const ui::TextLine& b) {
                               return a.text == b.text && a.width == b.width;
                           }),
                qPrintable(name));
        }
    }
};

int main(int argc, char* argv[]) {
    // As the game starts: before the application object and its font database.
    ui::GameFont font = ui::SetUpGameFont();
    QApplication app(argc, argv);
    ui::InstallFontSubstitution(font.family);
    FontFallbackTest test(std::move(font), qEnvironmentVariable("JIKABAN_EXPECTED_FAMILY"));
    return QTest::qExec(&test, argc, argv);
}

#include "font_fallback_test.moc"
