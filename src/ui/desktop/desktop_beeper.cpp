// Plays the desktop's bell sound off the window's thread, with libcanberra and GIO loaded on
// demand.
#include "desktop_beeper.h"

#include <canberra.h>

#include <QApplication>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "gsettings.h"
#include "shared_library.h"
#include "xsettings.h"

namespace jikaban::ui {
namespace {

// The desktop's sound settings where it keeps them in GSettings, as GNOME does (on X11 and
// Wayland alike; its settings daemon also hands them to X clients as the XSettings
// Net/EnableEventSounds and Net/SoundThemeName): org.gnome.desktop.sound's "event-sounds" and
// "theme-name". Reading a key is a look-up in the settings database the backend has mapped,
// so it is done afresh for every beep and a changed setting counts from the next one. Where
// GIO, the schema or a key is missing, event sounds are on and the theme is the standard one.
class SoundSettings {
public:
    bool EventSounds() const { return schema_.Boolean("event-sounds").value_or(true); }
    std::string ThemeName() const {
        const std::string name = schema_.String("theme-name").value_or(std::string());
        return name.empty() ? std::string("freedesktop") : name;
    }

private:
    GSettingsSchema schema_{"org.gnome.desktop.sound"};
};

// Whether the desktop wants event sounds. Where an X desktop publishes the setting as XSettings
// (Xfce's settings daemon does, and GNOME's hands on its GSettings one), that is the one GTK
// applications follow on X11, so the game does too; elsewhere GNOME's GSettings decides. Read
// afresh for every beep, like the theme.
bool EventSounds(const SoundSettings& settings) {
    if (const std::optional<bool> published = XSettingsEventSounds()) {
        return *published;
    }
    return settings.EventSounds();
}

// One libcanberra context, connected to the sound server on first use and again after a failure,
// so a server that starts (or restarts) while the game runs is found at the next beep.
class Canberra {
public:
    explicit Canberra(std::string applicationName) : applicationName_(std::move(applicationName)) {
        // Each function with the type canberra.h gives it, so the compiler checks every call.
#define JIKABAN_CANBERRA_FUNCTION(field, name) field = library_.Get<decltype(&name)>(#name)
        JIKABAN_CANBERRA_FUNCTION(create_, ca_context_create);
        JIKABAN_CANBERRA_FUNCTION(changeProps_, ca_context_change_props);
        JIKABAN_CANBERRA_FUNCTION(open_, ca_context_open);
        JIKABAN_CANBERRA_FUNCTION(play_, ca_context_play);
        JIKABAN_CANBERRA_FUNCTION(destroy_, ca_context_destroy);
#undef JIKABAN_CANBERRA_FUNCTION
        usable_ = create_ != nullptr && changeProps_ != nullptr && open_ != nullptr &&
                  play_ != nullptr && destroy_ != nullptr;
        // Said once, as the beeper has one worker: without it a player who hears only the X bell
        // has no way to learn why.
        if (!usable_) {
            std::fprintf(stderr,
                         "jikaban: the desktop's sound needs libcanberra, which cannot be used "
                         "(%s); the X bell rings instead\n",
                         library_.Loaded() ? "a function is missing" : library_.Error().c_str());
        }
    }
    Canberra(const Canberra&) = delete;
    Canberra& operator=(const Canberra&) = delete;
    ~Canberra() {
        Close();
    }

    // Starts the theme's "bell"; false when nothing could be played. connected() is called
    // when a new connection to the server is up; givenUp() says whether the window's thread has
    // already rung the X bell in its place.
    template <typename Connected, typename GivenUp>
    bool PlayBell(const std::string& theme, Connected connected, GivenUp givenUp) {
        const bool reused = context_ != nullptr;
        if (Play(theme, connected)) {
            return true;
        }
        // A connection that served earlier beeps fails when its server has gone away (killed and
        // started again, say): a fresh one reaches the new server, so this beep is still heard.
        // Not once the beep is given up: the server is held up, and would hold a new one too.
        return reused && !givenUp() && Play(theme, connected);
    }

private:
    template <typename Connected>
    bool Play(const std::string& theme, Connected connected) {
        const bool fresh = context_ == nullptr;
        if (!Open()) {
            return false;
        }
        if (fresh) {
            connected();
        }
        // Kept in the server's sample cache: a miss is a frequent sound.
        const int result = play_(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                                 "Beep", CA_PROP_CANBERRA_XDG_THEME_NAME, theme.c_str(),
                                 CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
        if (result != CA_SUCCESS) {
            Close();
            return false;
        }
        return true;
    }
    bool Open() {
        if (context_ != nullptr) {
            return true;
        }
        if (!usable_ || create_(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        changeProps_(context_, CA_PROP_APPLICATION_NAME, applicationName_.c_str(),
                     CA_PROP_APPLICATION_ID, "jikaban", CA_PROP_APPLICATION_ICON_NAME, "jikaban",
                     nullptr);
        if (open_(context_) != CA_SUCCESS) {
            Close();
            return false;
        }
        return true;
    }
    void Close() {
        if (context_ != nullptr) {
            destroy_(context_);
            context_ = nullptr;
        }
    }

    const std::string applicationName_;
    SharedLibrary library_{"libcanberra.so.0"};
    decltype(&ca_context_create) create_ = nullptr;
    decltype(&ca_context_change_props) changeProps_ = nullptr;
    decltype(&ca_context_open) open_ = nullptr;
    decltype(&ca_context_play) play_ = nullptr;
    decltype(&ca_context_destroy) destroy_ = nullptr;
    bool usable_ = false;
    ca_context* context_ = nullptr;
};

using Clock = std::chrono::steady_clock;

}  // namespace

// What the window's thread and the worker share, under its mutex. The worker keeps its own
// reference: a worker left to finish after the beeper has gone still has it.
struct DesktopBeeper::Exchange {
    std::mutex mutex;
    std::condition_variable wake;   // the worker's: a beep is asked for, or the beeper closes
    std::condition_variable ended;  // the beeper's: the worker has ended
    bool asked = false;             // a beep waits for the worker
    bool inHand = false;            // the worker is starting a beep
    // Since when the beep in hand has waited on the sound server.
    std::optional<Clock::time_point> atServer;
    // The window's thread has rung the X bell in place of the beep in hand: the server is held up.
    bool bellRung = false;
    bool closing = false;
    bool workerEnded = false;
    // Where the worker has the window's thread ring the X bell; null once the beeper goes.
    QObject* bellRinger = nullptr;
};

DesktopBeeper::DesktopBeeper() : exchange_(std::make_shared<Exchange>()) {
    exchange_->bellRinger = &deadline_;
    deadline_.setSingleShot(true);
    deadline_.callOnTimeout([this] { CheckDeadline(); });
}

DesktopBeeper::~DesktopBeeper() {
    {
        const std::lock_guard lock(exchange_->mutex);
        exchange_->closing = true;
        exchange_->bellRinger = nullptr;
    }
    exchange_->wake.notify_one();
    if (!worker_.joinable()) {
        return;
    }
    std::unique_lock lock(exchange_->mutex);
    const bool ended =
        exchange_->ended.wait_for(lock, kCloseLimit, [this] { return exchange_->workerEnded; });
    lock.unlock();
    if (ended) {
        worker_.join();
    } else {
        // Held by the sound server: the client library returns when the server answers or its
        // own 30 s timeout passes, and the worker then ends without touching the beeper.
        worker_.detach();
    }
}

void DesktopBeeper::Beep() {
    if (!worker_.joinable() && !StartWorker()) {
        RingBell();
        return;
    }
    bool held = false;
    {
        const std::lock_guard lock(exchange_->mutex);
        held = exchange_->bellRung;
        exchange_->asked = exchange_->asked || !held;
    }
    if (held) {
        RingBell();
        return;
    }
    exchange_->wake.notify_one();
    if (!deadline_.isActive()) {
        deadline_.start(kStartLimit);
    }
}

bool DesktopBeeper::StartWorker() {
    try {
        worker_ = std::thread(&DesktopBeeper::Serve, exchange_,
                              QCoreApplication::applicationName().toStdString());
        return true;
    } catch (const std::system_error& error) {
        // The system is out of threads for now; the next beep tries again.
        if (!toldNoThread_) {
            toldNoThread_ = true;
            std::fprintf(stderr,
                         "jikaban: no thread could be started to play the desktop's sound (%s); "
                         "the X bell rings instead\n",
                         error.what());
        }
        return false;
    }
}

void DesktopBeeper::CheckDeadline() {
    std::unique_lock lock(exchange_->mutex);
    if ((!exchange_->asked && !exchange_->inHand) || exchange_->bellRung) {
        return;  // started, or failed and answered by the worker
    }
    // Loading the settings and the library is the worker's own work, and counts for nothing.
    const Clock::duration waited =
        exchange_->atServer ? Clock::now() - *exchange_->atServer : Clock::duration::zero();
    if (waited < kStartLimit) {
        deadline_.start(std::chrono::ceil<std::chrono::milliseconds>(kStartLimit - waited));
        return;
    }
    exchange_->bellRung = true;
    exchange_->asked = false;  // heard as one with the beep in hand
    lock.unlock();
    RingBell();
}

void DesktopBeeper::RingBell() {
    QApplication::beep();
    // The toolkit sends what it has written when the display next sends something, which for a
    // bell rung between two events may be long after: sync sends it now.
    QGuiApplication::sync();
}

void DesktopBeeper::Serve(std::shared_ptr<Exchange> exchange, std::string applicationName) {
    {
        SoundSettings settings;
        Canberra canberra(std::move(applicationName));
        for (;;) {
            {
                std::unique_lock lock(exchange->mutex);
                exchange->wake.wait(lock, [&] { return exchange->asked || exchange->closing; });
                if (!exchange->asked) {
                    break;
                }
                exchange->asked = false;
                exchange->inHand = true;
            }
            bool played = false;
            if (EventSounds(settings)) {
                const std::string theme = settings.ThemeName();
                {
                    const std::lock_guard lock(exchange->mutex);
                    exchange->atServer = Clock::now();
                }
                played = canberra.PlayBell(
                    theme,
                    [&] {
                        // The server has answered: starting the sound gets a limit of its own.
                        const std::lock_guard lock(exchange->mutex);
                        exchange->atServer = Clock::now();
                    },
                    [&] {
                        const std::lock_guard lock(exchange->mutex);
                        return exchange->bellRung;
                    });
            }
            const std::lock_guard lock(exchange->mutex);
            if (!played && !exchange->bellRung && exchange->bellRinger != nullptr) {
                QMetaObject::invokeMethod(exchange->bellRinger, &DesktopBeeper::RingBell,
                                          Qt::QueuedConnection);
            }
            exchange->inHand = false;
            exchange->atServer.reset();
            exchange->bellRung = false;
        }
    }  // the sound library lets go of the server before the beeper hears that the worker ended
    const std::lock_guard lock(exchange->mutex);
    exchange->workerEnded = true;
    exchange->ended.notify_all();
}

}  // namespace jikaban::ui
