// The captions laid out ahead of time are the lines the window breaks at run time, in the face
// found here; where they are not, the test writes the table anew for laid_out_captions.cpp.
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QTextLayout>
#include <QtTest>
#include <map>
#include <tuple>

#include "game_window.h"
#include "ui/appearance.h"
#include "ui/control_widgets.h"
#include "ui/label_widget.h"
#include "ui/laid_out_captions.h"
#include "window/layout.h"
#include "written_tables.h"

using namespace jikaban;

namespace {

using Key = std::tuple<int, int, QString>;  // label, room, text

// A line as drawText sets it in a label's font, glyph by glyph.
struct Placed {
    ui::TextLine line;
    QList<quint32> glyphs;
    QList<double> x;
    double advance = 0, natural = 0, baseline = 0, height = 0;
    bool placed = false;  // in one run of glyphs from one face, on one baseline
};

struct Caption {
    std::vector<Placed> lines;
    int stretch = 100;
};

Placed Place(const ui::TextLine& line, const QFont& font) {
    // As QPainter::drawText lays out a single line: one line as wide as it comes, aligned left,
    // its trailing spaces counted.
    QTextLayout layout(line.text, font);
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLineWidth(0x01000000);
    l.setPosition(QPointF(0, 0));
    layout.endLayout();
    Placed p;
    p.line = line;
    p.advance = l.horizontalAdvance();
    p.natural = l.naturalTextWidth();
    p.height = l.height();
    p.baseline = l.ascent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    p.placed = runs.size() == 1;
    if (p.placed) {
        p.glyphs = runs[0].glyphIndexes();
        for (const QPointF& at : runs[0].positions()) {
            p.x.append(at.x());
            p.placed = p.placed && at.y() == p.baseline;
        }
    }
    return p;
}

QString Number(double v) {
    return QString::number(v, 'g', 17);
}

// The table as laid_out_captions.cpp holds it, for `captions`.
QString Table(const std::map<Key, Caption>& captions, const QString& face) {
    QString arrays, table;
    int n = 0;
    for (const auto& [key, caption] : captions) {
        const auto& [label, room, text] = key;
        const QString name = QStringLiteral("k%1").arg(n++);
        bool placed = !caption.lines.empty();
        QString lines;
        for (std::size_t k = 0; k < caption.lines.size(); ++k) {
            const Placed& p = caption.lines[k];
            placed = placed && p.placed;
            const QString part = QStringLiteral("%1_%2").arg(name).arg(k);
            QStringList glyphs, x;
            for (const quint32 g : p.glyphs) {
                glyphs << QString::number(g);
            }
            for (const double at : p.x) {
                x << Number(at);
            }
            arrays +=
                QStringLiteral(
                    "constexpr quint32 %1Glyphs[] = {%2};\n"
                    "constexpr double %1X[] = {%3};\n")
                    .arg(part, glyphs.join(QStringLiteral(", ")), x.join(QStringLiteral(", ")));
            lines += QStringLiteral("    {%1, %2, %3Glyphs, %3X, %4, %5},\n")
                         .arg(testing::Utf16Literal(p.line.text), Number(p.line.width), part,
                              Number(p.advance), Number(p.natural));
        }
        if (!caption.lines.empty()) {
            arrays +=
                QStringLiteral("constexpr LaidOutLine %1Lines[] = {\n%2};\n").arg(name, lines);
        }
        const Placed first = caption.lines.empty() ? Placed{} : caption.lines.front();
        table +=
            QStringLiteral("    {Ctl::Label%1, %2, %3, %4, %5, %6, %7, %8},\n")
                .arg(label - int(Ctl::Label1) + 1)
                .arg(room)
                .arg(testing::Utf16Literal(text),
                     caption.lines.empty() ? QStringLiteral("{}") : name + QStringLiteral("Lines"))
                .arg(caption.stretch)
                .arg(Number(first.baseline), Number(first.height),
                     placed ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return arrays + QStringLiteral("constexpr LaidOutCaption kCaptions[] = {\n") + table +
           QStringLiteral("};\nconstexpr std::u16string_view kFace = %1;\n")
               .arg(testing::Utf16Literal(face));
}

bool Same(const ui::LaidOutCaption& a, const Caption& b) {
    if (a.stretch != b.stretch || a.lines.size() != b.lines.size()) {
        return false;
    }
    for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const ui::LaidOutLine& x = a.lines[k];
        const Placed& y = b.lines[k];
        if (QStringView(x.text) != y.line.text || x.width != y.line.width ||
            x.advance != y.advance || x.natural != y.natural || a.baseline != y.baseline ||
            a.lineHeight != y.height ||
            !std::equal(x.glyphs.begin(), x.glyphs.end(), y.glyphs.begin(), y.glyphs.end()) ||
            !std::equal(x.x.begin(), x.x.end(), y.x.begin(), y.x.end())) {
            return false;
        }
    }
    return true;
}

}  // namespace

class LaidOutCaptionsTest : public testing::GameWindowTest {
    Q_OBJECT

    // Every caption a label shows from the window's making to the end of the form's Load, with
    // the lines the run-time path breaks it into.
    std::map<Key, Caption> shown_;

    void Note(ui::FormView& view) {
        for (const layout::ControlDesign& d : layout::Controls()) {
            // An empty caption has nothing to measure.
            if (ui::IsLabel(d.id.name) && !view.LabelFor(d.id.name)->text().isEmpty()) {
                const ui::LabelWidget* label = view.LabelFor(d.id.name);
                Caption& c = shown_[{int(d.id.name), label->Room(), label->text()}];
                c = {};
                c.stretch = label->Stretch();
                for (const ui::TextLine& line : ui::DesignLines(label->text(), d, label->Room())) {
                    c.lines.push_back(Place(line, label->font()));
                }
            }
        }
    }

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void theTableHoldsTheLinesBrokenAtRunTime() {
        Open([this](ui::FormView& view) { Note(view); });
        Note(*view_);
        const QString face =
            ui::FaceIdentity(ui::DesignFont(layout::Font{1125, false, false}, 1.0));
        QVERIFY2(face.startsWith(QStringLiteral("IPAPGothic "), Qt::CaseInsensitive),
                 qPrintable(face));
        // Another version of the face or of Qt: the window breaks its captions itself there
        // (font_fallback_test), and the table, made where it was made, is not this machine's.
        if (face != QStringView(ui::LaidOutFace())) {
            QSKIP(qPrintable(QStringLiteral("the table was laid out in %1, this machine has %2")
                                 .arg(QStringView(ui::LaidOutFace()).toString(), face)));
        }
        bool same = ui::LaidOutCaptions().size() == shown_.size();
        for (const auto& [key, caption] : shown_) {
            const auto& [label, room, text] = key;
            const ui::LaidOutCaption* c = ui::FindLaidOut(Ctl(label), room, text);
            same = same && c != nullptr && Same(*c, caption);
        }
        if (!same) {
            QFile out(QDir::temp().filePath(QStringLiteral("laid_out_captions.inc")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(Table(shown_, face).toUtf8());
            QFAIL(qPrintable(QStringLiteral("the table is not what the window breaks now: the "
                                            "table as it is now is in ") +
                             out.fileName()));
        }
        // And the window takes each caption's lines from it.
        for (const layout::ControlDesign& d : layout::Controls()) {
            if (ui::IsLabel(d.id.name) && !view_->LabelFor(d.id.name)->text().isEmpty()) {
                QVERIFY2(view_->LabelFor(d.id.name)->LaidOutAhead(),
                         qPrintable(QString::number(int(d.id.name))));
            }
        }
        Close();
    }
};

QTEST_MAIN(LaidOutCaptionsTest)
#include "laid_out_captions_test.moc"
