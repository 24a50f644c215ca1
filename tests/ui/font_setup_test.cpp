// The game's own fontconfig configuration: which system files it keeps, when it stands aside,
// which Japanese face stands in without the family, and that the one family it lists holds every
// character the window ever shows.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <string>

#include "game_fixture.h"
#include "shown_text.h"
#include "ui/appearance.h"
#include "ui/desktop/font_setup.h"
#include "ui/form_view.h"

using namespace jikaban;

namespace {

// An environment variable unset for the life of the guard, then put back as it was.
class UnsetEnv {
public:
    // Whether the variable was set is kept apart from its value, so a variable set to an empty
    // value is put back rather than left unset.
    explicit UnsetEnv(const char* name)
        : name_(name), saved_(qgetenv(name)), was_(qEnvironmentVariableIsSet(name)) {
        qunsetenv(name);
    }
    // Copying is refused so that each guard stands for exactly one unset.
    UnsetEnv(const UnsetEnv&) = delete;
    UnsetEnv& operator=(const UnsetEnv&) = delete;
    // A variable that was unset before stays unset; name_ is not copied, so the string it points
    // to must outlive the guard.
    ~UnsetEnv() {
        if (was_) {
            qputenv(name_, saved_);
        }
    }

private:
    const char* name_;
    QByteArray saved_;
    bool was_;
};

// Where Debian's packages put the fonts the tables below use.
const QString kIpaGothic = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic");
const QString kIpaMincho = QStringLiteral("/usr/share/fonts/opentype/ipafont-mincho");
const QString kVlGothic = QStringLiteral("/usr/share/fonts/truetype/vlgothic");
const QString kKouzanBrush = QStringLiteral("/usr/share/fonts/truetype/aoyagi-kouzan-t");
const QString kSosekiBrush = QStringLiteral("/usr/share/fonts/truetype/aoyagi-soseki");
// Holds no Japanese face; in the rows below it is present but never chosen.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu");

}  // namespace

// installedAtStart_ records whether UseGameFontsOnly took effect in main; the checks on the
// running configuration need it.
class FontSetupTest : public QObject {
    Q_OBJECT

public:
    explicit FontSetupTest(bool installedAtStart) : installedAtStart_(installedAtStart) {}

private:
    const bool installedAtStart_;

private Q_SLOTS:
    // KeepsConfFile judges by name alone: here the 10 and 11 rendering files and the 50 and 51
    // files are kept, while a family's hinting, aliases and bitmap choice in the 20s, 30s, 50s and
    // 70s are dropped.
    void keepsRenderingAndOwnConfigurationFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("hinting") << "10-hinting-slight.conf" << true;
        QTest::newRow("antialiasing") << "10-yes-antialias.conf" << true;
        QTest::newRow("sub-pixel order") << "10-sub-pixel-rgb.conf" << true;
        QTest::newRow("LCD filter") << "11-lcdfilter-default.conf" << true;
        QTest::newRow("a family's hinting") << "20-unhint-small-vera.conf" << false;
        QTest::newRow("player's files") << "50-user.conf" << true;
        QTest::newRow("local file") << "51-local.conf" << true;
        QTest::newRow("metric aliases") << "30-metric-aliases.conf" << false;
        QTest::newRow("a family's aliases in the 50s") << "57-dejavu-sans.conf" << false;
        QTest::newRow("bitmap selection") << "70-no-bitmaps.conf" << false;
        // The right prefix with a trailing suffix after .conf is still refused.
        QTest::newRow("a package's leftover") << "10-hinting-slight.conf.dpkg-old" << false;
        QTest::newRow("readme") << "README" << false;
        // The name must start with two digits and a dash.
        QTest::newRow("one digit") << "1-hinting.conf" << false;
        QTest::newRow("no dash") << "10hinting.conf" << false;
    }

    void keepsRenderingAndOwnConfigurationFiles() {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QCOMPARE(ui::KeepsConfFile(name.toStdString()), kept);
    }

    // '&', '<' and '>' in paths must be escaped for the text to parse, and fontconfig must read
    // the directory back as given.
    void configurationTextEscapesPathsAndParses() {
        const std::string dir = "/tmp/fonts & <more>";
        const std::string xml = ui::GameFontsConfig("IPAPGothic", dir, "/var/cache/fontconfig",
                                                    {"/etc/fonts/conf.d/10-a&b.conf"});
        QVERIFY(xml.find("fonts &amp; &lt;more&gt;") != std::string::npos);
        QVERIFY(xml.find("10-a&amp;b.conf") != std::string::npos);

        // A fresh configuration, never made current, so the game's own configuration is untouched;
        // it is destroyed before the last check.
        FcConfig* config = FcConfigCreate();
        QVERIFY(FcConfigParseAndLoadFromMemory(
                    config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) == FcTrue);
        FcStrList* dirs = FcConfigGetFontDirs(config);
        bool found = false;
        while (FcChar8* d = FcStrListNext(dirs)) {
            found = found || dir == reinterpret_cast<const char*>(d);
        }
        FcStrListDone(dirs);
        FcConfigDestroy(config);
        QVERIFY(found);
    }

    void standsAsideWhenTheFamilyIsMissing() {
        // Else it would stand aside for the environment's configuration, not the missing family.
        const UnsetEnv noConfigFile("FONTCONFIG_FILE");
        FcConfig* before = FcConfigGetCurrent();
        QVERIFY(!ui::UseGameFontsOnly("/nonexistent/fonts", "/nonexistent/cache"));
        // Standing aside leaves the current configuration object exactly as it was.
        QCOMPARE(FcConfigGetCurrent(), before);
    }

    void standsAsideForAConfigurationNamedInTheEnvironment() {
        FcConfig* before = FcConfigGetCurrent();
        qputenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf");
        const bool used = ui::UseGameFontsOnly();
        // Unset before the checks, since a failing QVERIFY returns early and would leave the
        // variable set for the tests after it.
        qunsetenv("FONTCONFIG_FILE");
        QVERIFY(!used);
        QCOMPARE(FcConfigGetCurrent(), before);
    }

    // A private configuration holding only these font directories, as a machine without
    // fonts-ipafont-gothic might have: the best Japanese Gothic is chosen, else a Mincho face,
    // never a brush face, though it claims Japanese: it has no full-width digits.
    void choosesTheBestJapaneseFace_data() {
        // Each row lists font directories and the family expected; an empty family means none is
        // chosen.
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<QString>("family");
        QTest::newRow("the designed family among others")
            << QStringList{kKouzanBrush, kIpaMincho, kVlGothic, kIpaGothic} << "IPAPGothic";
        QTest::newRow("VL Gothic beside brush and Mincho faces")
            << QStringList{kKouzanBrush, kSosekiBrush, kIpaMincho, kVlGothic} << "VL PGothic";
        QTest::newRow("only brush and Mincho faces")
            << QStringList{kKouzanBrush, kSosekiBrush, kIpaMincho, kDejaVu} << "IPAPMincho";
        // The brush faces are refused and DejaVu is not Japanese, so nothing is left.
        QTest::newRow("only brush faces") << QStringList{kKouzanBrush, kSosekiBrush, kDejaVu} << "";
    }

    void choosesTheBestJapaneseFace() {
        QFETCH(QStringList, dirs);
        QFETCH(QString, family);
        // The cache goes to a temporary directory so scanning these fonts writes nothing to the
        // system's cache.
        QTemporaryDir cache;
        QString xml = QStringLiteral("<fontconfig>");
        for (const QString& dir : dirs) {
            // A missing package fails with its path instead of yielding a wrong choice.
            QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir + QStringLiteral(" is missing")));
            xml += QStringLiteral("<dir>%1</dir>").arg(dir);
        }
        xml += QStringLiteral("<cachedir>%1</cachedir></fontconfig>").arg(cache.path());
        FcConfig* config = FcConfigCreate();
        QVERIFY(FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(xml.toUtf8().constData()), FcTrue));
        // Scans the listed directories; BestJapaneseFace then judges the faces found against the
        // characters the game shows.
        QVERIFY(FcConfigBuildFonts(config));
        const std::string chosen = ui::BestJapaneseFace(config, ui::GameCharacters());
        // Destroyed before the comparison so a failing comparison does not leak the configuration.
        FcConfigDestroy(config);
        QCOMPARE(QString::fromStdString(chosen), family);
    }

    // After UseGameFontsOnly the system font set holds exactly one font, and its first family name
    // is IPAPGothic.
    void startUpListsTheGameFamilyAlone() {
        QVERIFY2(installedAtStart_, "the IPAPGothic font is not where the build expects it");
        const FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
        QVERIFY(fonts != nullptr);
        QCOMPARE(fonts->nfont, 1);
        FcChar8* family = nullptr;
        QCOMPARE(FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family), FcResultMatch);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(family)),
                 QStringLiteral("IPAPGothic"));
        // The toolkit's default font, used by the arrow buttons, lands on the family too.
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("IPAPGothic"));
        // A design font with its first flag set resolves to the same family.
        QCOMPARE(QFontInfo(ui::DesignFont(layout::Font{1125, true, false}, 1.0)).family(),
                 QStringLiteral("IPAPGothic"));
    }

    // Each character the window shows must have a glyph in the design font; characters below 0x20
    // are skipped.
    void everyShownCharacterIsInTheFamily() {
        QVERIFY(installedAtStart_);
        const QSet<char32_t> shown = testing::EveryShownCharacter();
        const QRawFont font =
            QRawFont::fromFont(ui::DesignFont(layout::Font{1125, false, false}, 1));
        QVERIFY(font.isValid());
        QString missing;
        for (const char32_t c : shown) {
            if (c >= 0x20 && !font.supportsCharacter(c)) {
                missing += QString::fromUcs4(&c, 1);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in IPAPGothic: ") + missing));
        // These show that EveryShownCharacter gathered the completion message, the second set's
        // tooltips and the help, not only the captions.
        QVERIFY(shown.contains(U'正'));  // the completion message was among them
        QVERIFY(shown.contains(U'樫'));  // and the second set's tooltips
        QVERIFY(shown.contains(U'遊'));  // and the help
    }
};

int main(int argc, char* argv[]) {
    // As the game starts: before the application object and its font database.
    const bool installed = ui::UseGameFontsOnly();
    QApplication app(argc, argv);
    FontSetupTest test(installed);
    return QTest::qExec(&test, argc, argv);
}

#include "font_setup_test.moc"
