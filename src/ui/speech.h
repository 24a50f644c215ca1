// What a screen reader says unprompted: the outcome of each act, told as it happens.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "aids/aids.h"
#include "play/game.h"
#include "window/form.h"
#include "window/picture.h"

namespace jikaban::ui {

// Seconds as spoken: 「4分20秒」, 「1時間0分5秒」, 「0秒」.
QString SpokenTime(int seconds);
// A kanji chosen from the palette: the palette tooltip's words on one line (「菊 きく あと5個」).
QString ChoiceSpeech(PictureRef picture, const aids::Progress& progress);
// A right placement: the cell's new name and the verdict (「9行9列 菊 正解」).
QString PlacedSpeech(int cell, PictureRef picture);
// Why a click on a cell was a miss, as the form shows the cell after it.
enum class MissCause : std::uint8_t { WrongKanji, Filled, NoneChosen };
// A miss: its cause, unless the kanji was only wrong, and the count (「もう入っています お手つき
// 2回目 あと8回」).
QString MissSpeech(MissCause cause, int misses);
// The time and the misses, asked for by the player (「時間 2分4秒 お手つき1回」).
QString StatusSpeech(const Form1& form);

// Tells a screen reader what each act did: a new board, a kanji chosen, a placement or a miss,
// the end of a game, the pause, a problem number stepped. Orca 43 reads no name change it is sent
// by Qt 6.4 (the event carries a reference where it wants the text), nor a label's text change, nor
// announcements (Qt 6.8). It does read a notification inside a status bar the moment it is shown,
// with no role name: so what is said is the name of such a notification, shown anew. Both are
// widgets of no size, made only once a screen reader is listening; with none, nothing here does any
// work.
class Announcer final : public play::GameListener, public FormWatcher {
public:
    // Listens to the game and watches its form; both, and `window`, must outlive this.
    Announcer(play::Game& game, QWidget& window);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // Whether a screen reader listens: what only it would hear need not be worked out otherwise.
    bool Listening() const { return listening_(); }
    // Said once the event under way has been handled, after whatever else it says.
    void Say(const QString& text);
    // A test stands in for the screen reader: whether one listens, asked before any work (Qt's
    // own answer otherwise), and what it is told (otherwise shown through the notification).
    void StandIn(std::function<bool()> listening, std::function<void(const QString&)> tell) {
        listening_ = std::move(listening);
        tell_ = std::move(tell);
    }

    void GameChanged(const play::GameEvent& event) override;
    void Delivering(ControlId /*id*/, Event /*event*/) override {}
    void Written(ControlId /*id*/, Prop /*prop*/) override {}
    void Delivered(ControlId id, Event event) override;
    void Settled() override {}

private:
    void Speak();
    void Notify(const QString& text);

    play::Game& game_;
    QWidget& window_;
    std::function<bool()> listening_ = &QAccessible::isActive;
    std::function<void(const QString&)> tell_ = [this](const QString& text) { Notify(text); };
    QPointer<QWidget> line_;  // the notification, once made
    QString pending_;
    QString held_;  // the start of a game, said with its first second
};

}  // namespace jikaban::ui
