// Handing the aids' state to the widgets, and the timers the aids' flashes run on.
#include "aid_presenter.h"

#include <utility>

namespace jikaban::ui {

AidPresenter::AidPresenter(const Form1& form, aids::Aids& aids, QWidget& window,
                           std::function<void(const std::function<void()>&)> asInput)
    : form_(form), aids_(aids), flash_(&window), wave_(&window) {
    flash_.setObjectName(QStringLiteral("missFlash"));
    flash_.setSingleShot(true);
    flash_.setInterval(aids::Aids::kFlashMs);
    QObject::connect(&flash_, &QTimer::timeout, &flash_, [this, asInput] {
        asInput([this] {
            flash_.stop();
            aids_.EndFlash();
        });
    });
    wave_.setObjectName(QStringLiteral("finishWave"));
    wave_.setInterval(aids::Aids::kWaveStepMs);
    QObject::connect(&wave_, &QTimer::timeout, &wave_, [this, asInput = std::move(asInput)] {
        asInput([this] {
            if (!aids_.AdvanceWave()) {
                wave_.stop();
            }
        });
    });
}

void AidPresenter::Show(const ControlWidgets& widgets) {
    // Derived once: the ended board and each kanji's progress are read off the form here only.
    const aids::Derived derived = aids_.Derive();
    const aids::PlayerState& player = aids_.Player();
    marks_.Apply(form_, derived, player, widgets);
    names_.Apply(form_, derived, player, widgets);
    missBox_.Show(*widgets.TextBox(Ctl::Text2), player.flashCell >= 0);
    pointers_.Apply(derived, widgets);
    if (player.flashCell >= 0 && player.flashStartMs != flashShown_) {
        flashShown_ = player.flashStartMs;
        flash_.start();
    }
    if (player.waveStep >= 0 && !wave_.isActive()) {
        wave_.start();
    }
}

}  // namespace jikaban::ui
