// The help text, built from the palette's kanji, with the board's marks drawn by the board's own
// painting code so that the help always shows what the board does; fitted to the screen beside
// the game.
#include "help_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "appearance.h"
#include "geometry.h"
#include "glyph_text.h"
#include "input.h"
#include "play/rules.h"
#include "puzzle/problems.h"
#include "tile_painting.h"
#include "ui/desktop/window_placement.h"
#include "window/full_width.h"
#include "window/layout.h"

namespace jikaban::ui {
namespace {

// The page's width, margin and spacing at the game's designed scale, in pixels.
constexpr int kPageWidth = 480;
constexpr int kMargin = 11;
constexpr int kSpacing = 12;
// Body text a player reads without leaning in (12 pt at 96 dpi), whatever the desktop's default
// size, at the designed scale.
constexpr int kLeastBodyPixels = 16;

int Scaled(int pixels, double scale) {
    return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

// Each mark the board can show, beside what it means.
const std::array<HelpMark, 13> kMarks{{
    {0, {.given = true}, "問題に最初から入っている漢字（しま模様の地）"},
    {0, {}, "自分で置いた漢字（無地）"},
    {1, {.highlight = true}, "選んでいる漢字が入っているマス"},
    {1, {.chosen = true}, "選んでいる漢字の札（下の９枚）"},
    {2, {.done = true}, "全部置き終わった漢字の札"},
    {-1, {.cursor = true}, "カーソル：キーボードで置くマス"},
    {-1, {.tint = true}, "カーソルと同じ行・列・ブロック"},
    {-1, {.notes = (1u << 0) | (1u << 4)}, "メモ（右クリックか Ctrl+1～9）。お手つきになりません"},
    {-1,
     {.notes = 0x1FF & ~(1u << 4), .conflicts = 1u << 2},
     "メモが５つ以上あるときは、その漢字の札の色で、札と同じ並びに出ます"},
    {-1,
     {.notes = (1u << 1) | (1u << 6), .conflicts = 1u << 6},
     "斜線のメモ：その漢字はもう同じ行・列・ブロックに入っています"},
    {-1, {.flash = true}, "お手つきしたマス（少しの間だけ赤くなります）"},
    {-1, {.veil = true}, "お手つきで終わった盤の空いたマス"},
    {3, {.crowned = true}, "全部埋まった盤のマス（金の枠）"},
}};

class MarkSample : public QWidget {
public:
    MarkSample(const Form1& form, PictureCache& cache, const NoteLegend& legend,
               const HelpMark& tile, QWidget* parent)
        : QWidget(parent), form_(form), cache_(cache), legend_(legend), tile_(tile) {
        SetScale(1.0);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // A board cell at the design's size times `scale`, as the window shows it at that scale.
    void SetScale(double scale) {
        scale_ = scale;
        const layout::Rect r = layout::ClientRect(IdOf(Ctl::Picture1));
        setFixedSize(Scaled(r.width / layout::kTwipsPerPixel, scale),
                     Scaled(r.height / layout::kTwipsPerPixel, scale));
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        // Drawn as the board draws a cell of this look.
        const PictureBox* box = tile_.slot >= 0 ? &form_.Picture2[tile_.slot] : nullptr;
        const TileLook look{box != nullptr ? box->BackColor() : EmptyCellColour,
                            box != nullptr ? box->Picture() : PictureRef(), tile_.marks};
        PaintTile(p, rect(), look, scale_, legend_, cache_);
    }

private:
    const Form1& form_;
    PictureCache& cache_;
    const NoteLegend& legend_;
    HelpMark tile_;
    double scale_ = 1.0;
};

QLabel* MakeText(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The problem numbers the number box deals: 「1か2」 while the book holds two, a range beyond.
QString ProblemNumbers() {
    const QString last = QString::number(puzzle::kProblemCount);
    return (puzzle::kProblemCount == 2 ? QStringLiteral("1か") : QStringLiteral("1～")) + last;
}

// %1 the problem numbers, %2 the miss limit in the full-width digits of the game's messages.
const QString kRules = QStringLiteral(
    "<h3>遊び方</h3>"
    "<p>９×９の盤に９つの漢字を入れます。どの横の列、縦の列、太線で囲まれた３×３の"
    "ブロックにも、同じ漢字は１つずつしか入りません。問題番号（%1）を選んで"
    "「問題セット」を押すと始まります。下の色の札をクリックして漢字を選び、空いたマスを"
    "クリックして置きます。空いたマスを右クリックすると、選んだ漢字のメモを書いたり"
    "消したりできます。札にマウスを載せると、読み方と残りの数が出ます。</p>"
    "<h3>お手つき</h3>"
    "<p>次のクリックはお手つきです。お手つきが%2回になると、その盤は終わりです。</p>"
    "<ul><li>選んだ漢字がそのマスの答えでない</li>"
    "<li>漢字がもう入っているマスをクリックした</li>"
    "<li>漢字を選ばずにマスをクリックした</li></ul>"
    "<p>クリックする前に、マウスの形でわかります。指の形のマスには選んだ漢字を置けます"
    "（答えかどうかは、置くまでわかりません）。禁止の形（円に斜線）のマスをクリックすると"
    "お手つきです。カーソルを動かすだけなら矢印キーを使います。</p>"
    "<h3>時計と一時停止</h3>"
    "<p>時計は「問題セット」を押すと０から数え始め、盤が埋まるか、お手つきが%2回に"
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
    "<tr><td>T</td><td>：時間とお手つきの回数を読み上げる（スクリーンリーダー）</td></tr>"
    "<tr><td>Tab</td><td>：次の項目へ</td></tr>"
    "<tr><td>F1</td><td>：この画面</td></tr>"
    "<tr><td>Esc</td><td>：この画面を閉じる</td></tr>"
    "</table>"
    "<p>問題番号の欄では ↑↓ で番号を変え、Enter で始めます。ボタンはスペースか Enter で"
    "押せます。</p>"
    "<h3>この問題の漢字</h3><table cellspacing=\"4\">%1</table>");

}  // namespace

std::span<const HelpMark> HelpMarks() {
    return kMarks;
}

HelpWindow::HelpWindow(const Form1& form, PictureCache& cache, const NoteLegend& legend,
                       std::function<void()> pause, QWidget* parent)
    : QDialog(parent),
      form_(form),
      cache_(cache),
      legend_(legend),
      pause_(std::move(pause)),
      scroll_(new QScrollArea(this)),
      page_(new QWidget),
      rules_(nullptr),
      keys_(nullptr) {
    // Qt adds the application's name to the title itself.
    setWindowTitle(QStringLiteral("遊び方"));
    // Modeless: the game goes on while the help is open.
    setModal(false);

    QWidget* page = page_;
    auto* column = new QVBoxLayout(page);
    rules_ = MakeText(page);
    column->addWidget(rules_);
    auto* marks = new QGridLayout;
    marks->setColumnStretch(1, 1);
    for (const HelpMark& tile : kMarks) {
        const int row = static_cast<int>(samples_.size());
        auto* sample = new MarkSample(form_, cache_, legend_, tile, page);
        QLabel* words = MakeText(page);
        // The words alone speak for the row: a name on the drawing would have them read twice
        // in review, and words labelling the drawing are left out of reading, as a label for
        // what is read in its stead.
        words->setText(QString::fromUtf8(tile.words));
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
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // Sized by Open to fit the screen, not by the page's own wishes.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    rules_->setText(kRules.arg(ProblemNumbers(), FromUtf8(FullWidth<play::kMissLimit>().View())));
    Fill();
}

bool HelpWindow::Fill() {
    QString kanji;
    for (int k = 0; k < kKanjiCount; ++k) {
        if (const puzzle::GlyphInfo* g = GlyphOf(form_.Picture2[k].Picture())) {
            kanji += QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>%3</td></tr>")
                         .arg(k + 1)
                         .arg(FromUtf8(g->kanji), FromUtf8(g->readings));
        }
    }
    for (QWidget* sample : samples_) {
        sample->update();  // the samples show the palette's kanji and colours
    }
    if (kanji == kanji_ && !keys_->text().isEmpty()) {
        return false;
    }
    kanji_ = kanji;
    keys_->setText(kKeys.arg(kanji_));
    return true;
}

void HelpWindow::Refresh() {
    if (!isVisible() || !Fill()) {
        return;
    }
    // A longer table than before gets what room the screen has for it, at the scale the window
    // opened at; the window moves no further than it takes to stay whole on the screen.
    const QWidget& viewport = *scroll_->viewport();
    const int need = page_->heightForWidth(viewport.width()) - viewport.height();
    const QRect available = screen()->availableGeometry();
    const QRect outer = frameGeometry();
    const int frameHeight = outer.height() - height();
    const int grown = std::min(height() + need, available.height() - frameHeight);
    if (grown <= height()) {
        return;
    }
    move(outer.left(), std::min(outer.top(), available.bottom() + 1 - (grown + frameHeight)));
    resize(width(), grown);
}

QSize HelpWindow::LayOut(double scale, int roomHeight) {
    QFont body = QApplication::font();
    body.setPixelSize(Scaled(std::max(kLeastBodyPixels, QFontInfo(body).pixelSize()), scale));
    setFont(body);
    for (QWidget* sample : samples_) {
        static_cast<MarkSample*>(sample)->SetScale(scale);
    }
    const int margin = Scaled(kMargin, scale);
    page_->layout()->setContentsMargins(margin, margin, margin, margin);
    page_->findChild<QGridLayout*>()->setHorizontalSpacing(Scaled(kSpacing, scale));
    page_->layout()->invalidate();
    const int width = Scaled(kPageWidth, scale);
    const int height = page_->heightForWidth(width);
    if (height <= roomHeight) {
        return {width, height};
    }
    // Taller than the screen: the page scrolls, beside a scroll bar of its own width.
    const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                  scroll_->verticalScrollBar());
    return {width + bar, roomHeight};
}

QRect HelpWindow::FittedBesideGame(QMargins frame) {
    QWidget& view = *parentWidget();
    const QRect available = view.screen()->availableGeometry();
    const int roomWidth = std::max(1, available.width() - frame.left() - frame.right());
    const int roomHeight = std::max(1, available.height() - frame.top() - frame.bottom());
    // As large as the game's own board and texts, or as much narrower as it takes to fit the
    // screen; the wrapped text does not shrink in proportion, so the fit is tried again until it
    // holds. A page taller than the screen scrolls rather than shrinking past reading.
    double scale = Geometry::Fit(view.size()).Scale();
    QSize client = LayOut(scale, roomHeight);
    for (int tries = 0; tries < 8 && client.width() > roomWidth; ++tries) {
        scale *= std::max(0.5, roomWidth / double(client.width()) * 0.98);
        client = LayOut(scale, roomHeight);
    }
    client = client.boundedTo(QSize(roomWidth, roomHeight));
    // Beside the game's whole window, which may be the game's own frame around the view.
    const QPoint at = PlaceBeside(view.window()->frameGeometry(), client.grownBy(frame), available);
    return QRect(at + QPoint(frame.left(), frame.top()), client);
}

void HelpWindow::Open() {
    Fill();
    const QMargins frame = ExpectedFrame(*this);
    setGeometry(FittedBesideGame(frame));
    // Fitted again to the frame the manager really puts around it, where it did not say in time.
    RefitToFrame(*this, frame, [this](QMargins real) { setGeometry(FittedBesideGame(real)); });
    show();
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // A player reading the help still pauses with the keys the help lists: the clock must not
    // run on because the keyboard is here.
    if (ReadKey(event->key(), event->modifiers(), -1).kind == KeyAction::Kind::Pause) {
        pause_();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString HelpWindow::Text() const {
    QString all = rules_->text();
    for (const QLabel* words : markTexts_) {
        all += words->text();
    }
    return all + keys_->text();
}

}  // namespace jikaban::ui
