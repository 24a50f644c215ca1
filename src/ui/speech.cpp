// The spoken outcomes, and the notification a screen reader hears them from.
#include "speech.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

#include "glyph_text.h"
#include "names.h"
#include "play/board_reading.h"
#include "play/rules.h"

namespace jikaban::ui {
namespace {

// The status bar and the notification in it: the roles are given by the factory below, which a
// class of their own lets it find.
class SpeechBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class SpeechLine : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

QAccessibleInterface* SpeechRoles(const QString& key, QObject* object) {
    if (key == QLatin1String(SpeechBar::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    }
    if (key == QLatin1String(SpeechLine::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

QString Joined(const QString& first, const QString& next) {
    if (first.isEmpty() || next.isEmpty()) {
        return first + next;
    }
    return first + QLatin1Char(' ') + next;
}

}  // namespace

QString SpokenTime(int seconds) {
    const int h = seconds / 3600;
    const int m = seconds / 60 % 60;
    const int s = seconds % 60;
    if (h > 0) {
        return QStringLiteral("%1時間%2分%3秒").arg(h).arg(m).arg(s);
    }
    if (m > 0) {
        return QStringLiteral("%1分%2秒").arg(m).arg(s);
    }
    return QStringLiteral("%1秒").arg(s);
}

QString ChoiceSpeech(PictureRef picture, const aids::Progress& progress) {
    const puzzle::GlyphInfo* g = GlyphOf(picture);
    if (g == nullptr) {
        return {};
    }
    // The first reading is the word the kanji names; the others only read the kanji again.
    const QString readings = FromUtf8(g->readings);
    QString text = FromUtf8(g->kanji) + QLatin1Char(' ') + readings.section(QChar(u'・'), 0, 0);
    if (progress.needed > 0) {
        text += QStringLiteral(" あと%1個").arg(progress.needed - progress.placed);
    }
    return text;
}

QString PlacedSpeech(int cell, PictureRef picture) {
    return CellName(cell, picture) + QStringLiteral(" 正解");
}

QString MissSpeech(MissCause cause, int misses) {
    QString text;
    switch (cause) {
        case MissCause::Filled:
            text = QStringLiteral("もう入っています ");
            break;
        case MissCause::NoneChosen:
            text = QStringLiteral("漢字が選ばれていません ");
            break;
        case MissCause::WrongKanji:
            break;
    }
    text += QStringLiteral("お手つき %1回目").arg(misses);
    if (misses < play::kMissLimit) {
        text += QStringLiteral(" あと%1回").arg(play::kMissLimit - misses);
    }
    return text;
}

QString StatusSpeech(const Form1& form) {
    if (form.ElapsedSeconds < 0) {
        return QStringLiteral("まだ始まっていません");
    }
    QString text = QStringLiteral("時間 %1 お手つき%2回")
                       .arg(SpokenTime(form.ElapsedSeconds))
                       .arg(form.MissCount);
    if (play::Ended(form)) {
        text += QStringLiteral(" 終わりました");
    }
    return text;
}

Announcer::Announcer(play::Game& game, QWidget& window) : game_(game), window_(window) {
    game_.AddListener(this);
    game_.Form().AddWatcher(this);
}

Announcer::~Announcer() {
    game_.Form().RemoveWatcher(this);
    game_.RemoveListener(this);
}

void Announcer::Say(const QString& text) {
    if (!listening_() || text.isEmpty()) {
        return;
    }
    if (pending_.isEmpty()) {
        QTimer::singleShot(0, &window_, [this] { Speak(); });
    }
    pending_ = Joined(Joined(pending_, std::exchange(held_, QString())), text);
}

void Announcer::Speak() {
    const QString text = std::exchange(pending_, QString());
    if (listening_()) {
        tell_(text);
    }
}

void Announcer::Notify(const QString& text) {
    if (line_ == nullptr) {
        // Qt keeps a factory for the life of the process: one serves every window.
        static const bool rolesGiven = (QAccessible::installFactory(SpeechRoles), true);
        (void)rolesGiven;
        auto* bar = new SpeechBar(&window_);
        bar->setGeometry(0, 0, 0, 0);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        line_ = new SpeechLine(bar);
        line_->setGeometry(0, 0, 0, 0);
        bar->show();
    }
    line_->setAccessibleName(text);
    QAccessibleEvent shown(line_.data(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void Announcer::GameChanged(const play::GameEvent& event) {
    if (!listening_()) {
        return;
    }
    const Form1& form = game_.Form();
    switch (event.kind) {
        case play::GameEventKind::BoardLaidOut:
            // A new board renames dozens of cells at once, and a screen reader drops what it is
            // told in such a flood: the start is told with the clock's first second, by when the
            // flood has long been read, or with the player's first act if that comes sooner.
            held_ = QStringLiteral("問題%1を始めます。").arg(event.problem) +
                    FromUtf8(form.Label3.Caption());
            break;
        case play::GameEventKind::Placed:
            Say(PlacedSpeech(event.cell, form.Picture1[event.cell].Picture()));
            break;
        case play::GameEventKind::Missed: {
            const MissCause cause = !play::IsEmpty(form, event.cell) ? MissCause::Filled
                                    : !play::ChosenSlot(form)        ? MissCause::NoneChosen
                                                                     : MissCause::WrongKanji;
            Say(MissSpeech(cause, form.MissCount));
            break;
        }
        case play::GameEventKind::MissLimitReached:
            Say(FromUtf8(form.Label3.Caption()));
            break;
        case play::GameEventKind::Completed:
            Say(QStringLiteral("正解です。時間は%1でした。").arg(SpokenTime(form.ElapsedSeconds)));
            break;
    }
}

void Announcer::Delivered(ControlId id, Event event) {
    if (id.name == Ctl::Timer1 && !held_.isEmpty()) {
        Say(std::exchange(held_, QString()));
        return;
    }
    const bool stepped = id.name == Ctl::Command3 || id.name == Ctl::Command4;
    if ((id.name != Ctl::Picture2 && !stepped) || event != Event::Click || !listening_()) {
        return;
    }
    const Form1& form = game_.Form();
    // ▲ and ▼ change the number box, which need not have the keyboard, and a screen reader
    // says nothing of a box it is not in: the new number is told however the button was pressed.
    if (stepped) {
        Say(FromUtf8(form.Text1.Text()));
        return;
    }
    // A palette tile's click chooses its kanji, however it came: a click, a key, a test.
    if (const std::optional<int> slot = play::ChosenSlot(form)) {
        Say(ChoiceSpeech(form.Picture2[kSelectionDisplay].Picture(),
                         aids::SlotProgress(form, *slot)));
    }
}

}  // namespace jikaban::ui

#include "speech.moc"
