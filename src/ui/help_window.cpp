// The help text, built from the palette's kanji each time the window opens, with the board's
// marks drawn by the board's own painting code so that the help always shows what the board does.
#include "help_window.h"

#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "appearance.h"
#include "glyph_text.h"
#include "window/layout.h"

namespace jikaban::ui {
namespace {

// Each mark the board can show, beside what it means. Notes show slots 0 and 4.
const std::array<HelpMark, 9> kMarks{{
    {0, {.given = true}, "問題に最初から入っている漢字"},
    {1, {.highlight = true}, "選んでいる漢字が入っているマス"},
    {1, {.chosen = true}, "選んでいる漢字の札（下の９枚）"},
    {2, {.done = true}, "全部置き終わった漢字の札"},
    {-1, {.cursor = true}, "カーソル：キーボードで置くマス"},
    {-1, {.tint = true}, "カーソルと同じ行・列・ブロック"},
    {-1, {.notes = (1u << 0) | (1u << 4)}, "メモ（右クリックか Ctrl+1～9）。お手つきになりません"},
    {-1, {.flash = true}, "お手つきしたマス（少しの間だけ赤くなります）"},
    {-1, {.veil = true}, "終わった盤の空いたマス"},
}};

class MarkSample : public QWidget {
public:
    MarkSample(const Form1& form, PictureCache& cache, const NoteLegend& legend,
               const HelpMark& tile, QWidget* parent)
        : QWidget(parent), form_(form), cache_(cache), legend_(legend), tile_(tile) {
        // A board cell at the design's own size, as the window shows it at 100 %.
        const layout::Rect r = layout::ClientRect(IdOf(Ctl::Picture1));
        setFixedSize(r.width / layout::kTwipsPerPixel, r.height / layout::kTwipsPerPixel);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        const PictureBox* box = tile_.slot >= 0 ? &form_.Picture2[tile_.slot] : nullptr;
        const QColor back = box != nullptr ? ToQColor(box->BackColor()) : ToQColor(EmptyCellColour);
        p.fillRect(rect(), back);
        // In the board's order: the marks under the kanji, the badge over it.
        const bool glyph = box != nullptr && box->Picture().IsGlyph();
        PaintMarks(p, rect(), tile_.marks, 1.0, legend_, glyph ? InkOn(back) : QColor());
        if (glyph) {
            const double ratio = p.deviceTransform().m11();
            const QImage& ink = cache_.Ink(box->Picture(), InkOn(back), ratio);
            p.drawImage(QRectF(0, 0, ink.width() / ratio, ink.height() / ratio), ink);
        }
        if (tile_.marks.done) {
            PaintDoneBadge(p, rect(), 1.0);
        }
    }

private:
    const Form1& form_;
    PictureCache& cache_;
    const NoteLegend& legend_;
    HelpMark tile_;
};

QLabel* MakeText(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

const QString kRules = QStringLiteral(
    "<h3>遊び方</h3>"
    "<p>９×９の盤に９つの漢字を入れます。どの横の列、縦の列、太線で囲まれた３×３の"
    "ブロックにも、同じ漢字は１つずつしか入りません。問題番号（1か2）を選んで"
    "「問題セット」を押すと始まります。下の色の札をクリックして漢字を選び、空いたマスを"
    "クリックして置きます。空いたマスを右クリックすると、選んだ漢字のメモを書いたり"
    "消したりできます。札にマウスを載せると、読み方と残りの数が出ます。</p>"
    "<h3>お手つき</h3>"
    "<p>次のクリックはお手つきです。お手つきが１０回になると、その盤は終わりです。</p>"
    "<ul><li>選んだ漢字がそのマスの答えでない</li>"
    "<li>漢字がもう入っているマスをクリックした</li>"
    "<li>漢字を選ばずにマスをクリックした</li></ul>"
    "<p>クリックする前に、マウスの形でわかります。指の形のマスには選んだ漢字を置けます"
    "（答えかどうかは、置くまでわかりません）。禁止の形（円に斜線）のマスをクリックすると"
    "お手つきです。カーソルを動かすだけなら矢印キーを使います。</p>"
    "<h3>時計と一時停止</h3>"
    "<p>時計は「問題セット」を押すと０から数え始め、盤が埋まるか、お手つきが１０回に"
    "なると止まります。P か Pause キーで一時停止すると、盤が隠れて時計が止まり、"
    "遊んだ時間だけが数えられます。ウィンドウを最小化したときも一時停止します。"
    "どれかのキーを押すか盤をクリックすると再開します。そのキーやクリックは再開する"
    "だけで、ほかには何もしません。</p>"
    "<h3>解答を見る</h3>"
    "<p>「解答を見る」を押すと答えが盤に重なり、もう一度押すと消えます。答えが出ている"
    "間は、マスをクリックしても何も起こりません。時計はその間も動きます。</p>"
    "<h3>盤のしるし</h3>");

const QString kKeys = QStringLiteral(
    "<h3>キーボード</h3>"
    "<table cellspacing=\"2\">"
    "<tr><td>1～9</td><td>：漢字を選ぶ</td></tr>"
    "<tr><td>矢印</td><td>：カーソルを動かす</td></tr>"
    "<tr><td>スペース・Enter</td><td>：カーソルのマスに置く</td></tr>"
    "<tr><td>Ctrl+1～9</td><td>：その漢字のメモを書く・消す</td></tr>"
    "<tr><td>P・Pause</td><td>：一時停止</td></tr>"
    "<tr><td>Tab</td><td>：次の項目へ</td></tr>"
    "<tr><td>F1</td><td>：この画面</td></tr>"
    "<tr><td>Esc</td><td>：この画面を閉じる</td></tr>"
    "</table>"
    "<p>問題番号の欄では ↑↓ で番号を変え、Enter で始めます。</p>"
    "<h3>この問題の漢字</h3><table cellspacing=\"4\">%1</table>");

}  // namespace

std::span<const HelpMark> HelpMarks() {
    return kMarks;
}

HelpWindow::HelpWindow(const Form1& form, PictureCache& cache, const NoteLegend& legend,
                       QWidget* parent)
    : QDialog(parent),
      form_(form),
      cache_(cache),
      legend_(legend),
      rules_(nullptr),
      keys_(nullptr) {
    // Qt adds the application's name to the title itself.
    setWindowTitle(QStringLiteral("遊び方"));
    // Modeless: the game goes on while the help is open.
    setModal(false);
    // Body text a player reads without leaning in, whatever the desktop's default size.
    QFont body = font();
    body.setPointSizeF(std::max(body.pointSizeF(), 12.0));
    setFont(body);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    rules_ = MakeText(page);
    column->addWidget(rules_);
    auto* marks = new QGridLayout;
    marks->setHorizontalSpacing(12);
    marks->setColumnStretch(1, 1);
    for (const HelpMark& tile : kMarks) {
        const int row = static_cast<int>(samples_.size());
        auto* sample = new MarkSample(form_, cache_, legend_, tile, page);
        QLabel* words = MakeText(page);
        words->setText(QString::fromUtf8(tile.words));
        words->setBuddy(sample);
        sample->setAccessibleName(words->text());
        marks->addWidget(sample, row, 0);
        marks->addWidget(words, row, 1);
        samples_.push_back(sample);
        markTexts_.push_back(words);
    }
    column->addLayout(marks);
    keys_ = MakeText(page);
    column->addWidget(keys_);
    column->addStretch(1);

    // However small the screen makes the window, every line stays within reach.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    rules_->setText(kRules);
    Fill();
}

void HelpWindow::Fill() {
    QString kanji;
    for (int k = 0; k < 9; ++k) {
        if (const puzzle::GlyphInfo* g = GlyphOf(form_.Picture2[k].Picture())) {
            kanji += QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>%3</td></tr>")
                         .arg(k + 1)
                         .arg(FromUtf8(g->kanji), FromUtf8(g->readings));
        }
    }
    keys_->setText(kKeys.arg(kanji));
    for (QWidget* sample : samples_) {
        sample->update();  // the samples show the palette's kanji
    }
}

void HelpWindow::Open() {
    Fill();
    show();
    raise();
    activateWindow();
}

QString HelpWindow::Text() const {
    QString all = rules_->text();
    for (const QLabel* words : markTexts_) {
        all += words->text();
    }
    return all + keys_->text();
}

}  // namespace jikaban::ui
