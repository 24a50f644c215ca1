// The captions' pictures are the captions the labels draw as text when the window opens; where
// they are not, the test writes the table anew for caption_pictures.cpp.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <vector>

#include "game_window.h"
#include "ui/appearance.h"
#include "ui/caption_pictures.h"
#include "ui/control_widgets.h"
#include "ui/label_widget.h"
#include "ui/laid_out_captions.h"
#include "window/layout.h"
#include "written_tables.h"

using namespace jikaban;

namespace {

QString Hex(quint64 v) {
    return QStringLiteral("0x%1").arg(v, 0, 16);
}

// Numbers in lines of a readable width.
template <typename T, typename F>
QString Numbers(const std::vector<T>& values, F format) {
    QString out;
    QString line;
    for (const T& v : values) {
        const QString n = format(v) + QStringLiteral(", ");
        if (line.size() + n.size() > 96) {
            out += QStringLiteral("    ") + line.trimmed() + u'\n';
            line.clear();
        }
        line += n;
    }
    return out + QStringLiteral("    ") + line.trimmed() + u'\n';
}

// A caption as its label draws it as text, with what its picture is found by.
struct Drawn {
    Ctl label;
    QString text;
    QRgb fore, back;
    int stretch;
    QImage image;
};

// The table as caption_pictures_table.inc holds it.
QString Table(const std::vector<Drawn>& drawn) {
    QString arrays, table;
    int n = 0;
    for (const Drawn& d : drawn) {
        const std::optional<ui::EncodedPicture> e = ui::EncodePicture(d.image);
        if (!e) {
            continue;  // too many colours: drawn as text
        }
        const QString name = QStringLiteral("k%1").arg(n++);
        arrays += QStringLiteral("constexpr QRgb %1Colours[] = {\n%2};\n")
                      .arg(name, Numbers(e->colours, [](QRgb c) { return Hex(c); }));
        arrays +=
            QStringLiteral("constexpr unsigned char %1Runs[] = {\n%2};\n")
                .arg(name, Numbers(e->runs, [](unsigned char c) { return QString::number(c); }));
        table += QStringLiteral(
                     "    CaptionPicture{Ctl::Label%1, %2, QSize(%3, %4), %5, %6, %7, "
                     "%8Colours, %8Runs},\n")
                     .arg(int(d.label) - int(Ctl::Label1) + 1)
                     .arg(testing::Utf16Literal(d.text))
                     .arg(d.image.width())
                     .arg(d.image.height())
                     .arg(Hex(d.fore), Hex(d.back))
                     .arg(d.stretch)
                     .arg(name);
    }
    return QStringLiteral(
               "// The captions' pictures as caption_pictures_test draws them: written by that "
               "test.\n") +
           arrays +
           QStringLiteral("constexpr std::array<CaptionPicture, %1> kPictures{{\n").arg(n) + table +
           QStringLiteral("}};\nconstexpr quint64 kSampleHash = %1;\n")
               .arg(Hex(ui::PixelHash(ui::DrawCaptionSample())));
}

}  // namespace

class CaptionPicturesTest : public testing::GameWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }
    void init() {
        // The pictures were drawn in the face and by the Qt the captions were laid out in; with
        // another version of either the window draws its captions as text (font_fallback_test).
        const QString face =
            ui::FaceIdentity(ui::DesignFont(layout::Font{1125, false, false}, 1.0));
        if (face != QStringView(ui::LaidOutFace())) {
            QSKIP(qPrintable(QStringLiteral("pictured in %1, this machine has %2")
                                 .arg(QStringView(ui::LaidOutFace()).toString(), face)));
        }
        Open();
    }
    void cleanup() { Close(); }

    void picturesAreTheCaptionsDrawnAsText() {
        view_->resize(ui::FormView::DesignSize());
        QApplication::processEvents();
        std::vector<Drawn> drawn;
        for (const layout::ControlDesign& d : layout::Controls()) {
            if (!ui::IsLabel(d.id.name) || view_->LabelFor(d.id.name)->text().isEmpty()) {
                continue;
            }
            const ui::LabelWidget& label = *view_->LabelFor(d.id.name);
            const Label& model = *form_->LabelAt(d.id);
            drawn.push_back({d.id.name, label.text(), ui::ToQColor(model.ForeColor()).rgb(),
                             ui::ToQColor(model.BackColor()).rgb(), label.Stretch(),
                             label.DrawnAsText()});
        }
        bool same = ui::CaptionPictures().size() == drawn.size() &&
                    ui::PicturedSampleHash() == ui::PixelHash(ui::DrawCaptionSample());
        for (const Drawn& d : drawn) {
            const ui::CaptionPicture* p =
                ui::FindCaptionPicture(d.label, d.text, d.image.size(), d.fore, d.back, d.stretch);
            same = same && p != nullptr &&
                   ui::PictureOf(*p).convertToFormat(QImage::Format_RGB32) == d.image;
        }
        if (!same) {
            QFile out(QDir::temp().filePath(QStringLiteral("caption_pictures_table.inc")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(Table(drawn).toUtf8());
            QFAIL(qPrintable(QStringLiteral("the pictures are not the captions drawn here now: "
                                            "the table as it is now is in ") +
                             out.fileName()));
        }
        // And the window draws each caption from its picture.
        for (const Drawn& d : drawn) {
            QVERIFY2(view_->LabelFor(d.label)->Pictured() != nullptr, qPrintable(d.text));
        }
    }

    // Wherever the caption is not as pictured, it is drawn as text.
    void aChangedCaptionIsDrawnAsText() {
        ui::LabelWidget& label = *view_->LabelFor(Ctl::Label2);
        QVERIFY(label.Pictured() != nullptr);
        form_->Label2.SetCaption("使用する字");
        QCOMPARE(label.Pictured(), nullptr);
        QVERIFY(Show());
        view_->resize(ui::FormView::DesignSize() * 1.5);
        QApplication::processEvents();
        QCOMPARE(view_->LabelFor(Ctl::Label10)->Pictured(), nullptr);
    }
};

QTEST_MAIN(CaptionPicturesTest)
#include "caption_pictures_test.moc"
