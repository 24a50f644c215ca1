// What a screen reader is told unprompted as the game goes on, heard in-process.
#include "ui/speech.h"
#include "window_play.h"

using namespace jikaban;

class SpeechTest : public testing::WindowPlay {
    Q_OBJECT

    // The words said once the events under way are handled.
    QStringList Take() {
        QCoreApplication::processEvents();
        return std::exchange(heard_, {});
    }
    bool listening_ = true;  // a screen reader is there
    QStringList heard_;      // what it was told since the last Take()
    // One second of the clock, as its timer delivers it.
    void Tick() { form_->Events().Raise({Ctl::Timer1, 0}, Event::Timer); }

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void init() {
        listening_ = true;
        Open([this](ui::FormView& view) {
            view.Speech().StandIn([this] { return listening_; },
                                  [this](const QString& text) { heard_ << text; });
        });
        QVERIFY(ShowActive());
        Take();
    }

    void cleanup() {
        Close();
        heard_.clear();
    }

    void texts() {
        const std::pair<int, const char*> times[] = {
            {0, "0秒"},      {59, "59秒"},          {60, "1分0秒"},
            {124, "2分4秒"}, {3600, "1時間0分0秒"}, {32767, "9時間6分7秒"}};
        for (const auto& [seconds, said] : times) {
            QCOMPARE(ui::SpokenTime(seconds), QString::fromUtf8(said));
        }
        const std::tuple<ui::MissCause, int, const char*> misses[] = {
            {ui::MissCause::WrongKanji, 2, "お手つき 2回目 あと8回"},
            {ui::MissCause::Filled, 1, "もう入っています お手つき 1回目 あと9回"},
            {ui::MissCause::NoneChosen, 3, "漢字が選ばれていません お手つき 3回目 あと7回"},
            {ui::MissCause::WrongKanji, 10, "お手つき 10回目"},
        };
        for (const auto& [cause, count, said] : misses) {
            QCOMPARE(ui::MissSpeech(cause, count), QString::fromUtf8(said));
        }
        // The first reading alone: 菊's are きく・キク.
        QCOMPARE(ui::ChoiceSpeech(PictureRef::Glyph(0, 2), {7, 2}),
                 QStringLiteral("菊 きく あと5個"));
        QCOMPARE(ui::ChoiceSpeech(PictureRef::Glyph(0, 2), {}), QStringLiteral("菊 きく"));
        QCOMPARE(ui::PlacedSpeech(80, PictureRef::Glyph(0, 2)), QStringLiteral("9行9列 菊 正解"));
        QCOMPARE(ui::StatusSpeech(*form_), QStringLiteral("まだ始まっていません"));
    }

    void eachActIsTold() {
        Click(view_->ButtonFor(Ctl::Command1));
        // The start waits for the clock's first second, past the new board's flood of names.
        QCOMPARE(Take(), QStringList());
        Tick();
        QCOMPARE(Take(),
                 QStringList{QStringLiteral("問題1を始めます。お手つきは１０回までです。")});
        Key(Qt::Key_6);
        QCOMPARE(Take(), QStringList{QStringLiteral("藤 ふじ あと5個")});
        Click(view_->Cell(2));
        QCOMPARE(Take(), QStringList{QStringLiteral("1行3列 藤 正解")});
        // The same cell twice more: a miss each time, each told.
        Click(view_->Cell(2));
        Click(view_->Cell(2));
        QCOMPARE(Take(), QStringList{QStringLiteral(
                             "もう入っています お手つき 1回目 あと9回 もう入っています "
                             "お手つき 2回目 あと8回")});
        Click(view_->Cell(3));  // 菊's cell
        QCOMPARE(Take(), QStringList{QStringLiteral("お手つき 3回目 あと7回")});
        Key(Qt::Key_T);
        QCOMPARE(Take(), QStringList{QStringLiteral("時間 1秒 お手つき3回")});
        Key(Qt::Key_P);
        QCOMPARE(Take(),
                 QStringList{QStringLiteral("一時停止中。キーを押すか、クリックすると再開します")});
        Key(Qt::Key_Left);
        QCOMPARE(Take(), QStringList{QStringLiteral("再開")});
        for (int i = 3; i < 9; ++i) {
            Click(view_->Cell(0));
        }
        Take();
        Click(view_->Cell(0));
        QCOMPARE(Take(), QStringList{QStringLiteral("もう入っています お手つき 10回目 "
                                                    "お手つきを１０回したのでやり直しです。")});
        Key(Qt::Key_T);
        QCOMPARE(Take(), QStringList{QStringLiteral("時間 1秒 お手つき10回 終わりました")});
    }

    // The problem number as ▲ and ▼ step it, by a click or by the arrows in the number box.
    void steppedNumberIsTold() {
        Click(view_->ButtonFor(Ctl::Command3));
        QCOMPARE(Take(), QStringList{QStringLiteral("2")});
        Click(view_->ButtonFor(Ctl::Command4));
        Click(view_->ButtonFor(Ctl::Command4));  // no lower: told all the same
        QCOMPARE(Take(), QStringList{QStringLiteral("1 1")});
        QLineEdit* number = view_->TextBoxFor(Ctl::Text1);
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Up);
        QTest::keyClick(number, Qt::Key_Up);
        QCOMPARE(Take(), QStringList{QStringLiteral("2 3")});
        QTest::keyClick(number, Qt::Key_Down);
        QCOMPARE(Take(), QStringList{QStringLiteral("2")});
    }

    // A note, by Ctrl with a digit or by the right button, is told as the cell's new name.
    void notesAreTold() {
        Click(view_->ButtonFor(Ctl::Command1));
        Tick();
        Take();
        view_->Cell(2)->setFocus();
        QTest::keyClick(view_->Cell(2), Qt::Key_6, Qt::ControlModifier);
        QCOMPARE(Take(), QStringList{QStringLiteral("1行3列 空き メモ 藤")});
        Key(Qt::Key_4);
        Take();
        RightClick(view_->Cell(2));
        QCOMPARE(Take(), QStringList{QStringLiteral("1行3列 空き メモ 蘭（重複） 藤")});
        // Nothing noted, nothing told: a given cell takes no notes.
        view_->Cell(0)->setFocus();
        QTest::keyClick(view_->Cell(0), Qt::Key_6, Qt::ControlModifier);
        QCOMPARE(Take(), QStringList());
    }

    void completionIsToldWithItsTime() {
        Click(view_->ButtonFor(Ctl::Command1));
        for (int s = 0; s < 124; ++s) {
            Tick();
        }
        const puzzle::Problem& p = puzzle::kProblem1;
        int last = 0;
        for (int i = 0; i < kCellCount; ++i) {
            if (p.givens[i] == 0) {
                ChooseSlot(p.solution[i] - 1);
                Click(view_->Cell(i));
                last = i;
            }
        }
        // Told in one go with all else the loop above did, since no event was handled between.
        const QStringList heard = Take();
        QCOMPARE(heard.size(), 1);
        const QString told = ui::PlacedSpeech(last, form_->Picture1[last].Picture()) +
                             QStringLiteral(" 正解です。時間は2分4秒でした。");
        QVERIFY2(heard[0].endsWith(told), qPrintable(heard[0].right(told.size())));
    }

    // With no screen reader nothing is said, and nothing is made to say it with.
    void silentWithoutAScreenReader() {
        listening_ = false;
        const qsizetype widgets = view_->findChildren<QWidget*>().size();
        Click(view_->ButtonFor(Ctl::Command1));
        Tick();
        ChooseSlot(0);
        Click(view_->Cell(2));
        Key(Qt::Key_T);
        Click(view_->ButtonFor(Ctl::Command3));
        RightClick(view_->Cell(3));
        QCOMPARE(Take(), QStringList());
        QCOMPARE(view_->findChildren<QWidget*>().size(), widgets);
    }
};

QTEST_MAIN(SpeechTest)
#include "speech_test.moc"
