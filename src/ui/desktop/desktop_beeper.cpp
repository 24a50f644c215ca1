// Plays the desktop's bell sound off the window's thread, with libcanberra and GIO loaded on
// demand.
#include "desktop_beeper.h"

#include <canberra.h>
#include <dlfcn.h>

#include <QApplication>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "xsettings.h"

namespace jikaban::ui {
namespace {

// A shared library opened at run time: the game does not link these, so a start that never
// beeps never maps them, and a machine without them still runs the game. Once loaded it stays:
// GIO registers types that cannot be unregistered, and the sound server's client keeps threads.
class Library {
public:
    explicit Library(const char* soname)
        : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        if (handle_ == nullptr) {
            const char* error = dlerror();
            error_ = error != nullptr ? error : soname;
        }
    }

    bool Loaded() const { return handle_ != nullptr; }
    // Why it could not be opened, as the dynamic loader says.
    const std::string& Error() const { return error_; }

    // The symbol as a function of type F, or nullptr (also when the library is not there).
    template <typename F>
    F Get(const char* name) const {
        return handle_ != nullptr ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
    }

private:
    void* handle_;
    std::string error_;
};

// The desktop's sound settings where it keeps them in GSettings, as GNOME does (on X11 and
// Wayland alike; its settings daemon also hands them to X clients as the XSettings
// Net/EnableEventSounds and Net/SoundThemeName): org.gnome.desktop.sound's "event-sounds" and
// "theme-name". Reading a key is a look-up in the settings database the backend has mapped,
// so it is done afresh for every beep and a changed setting counts from the next one. Where
// GIO or the schema is missing, event sounds are on and the theme is the standard one.
class SoundSettings {
public:
    SoundSettings() {
        using SourceFn = void* (*)();
        using LookupFn = void* (*)(void*, const char*, int);
        using HasKeyFn = int (*)(void*, const char*);
        using NewFn = void* (*)(void*, void*, const char*);
        const auto source = gio_.Get<SourceFn>("g_settings_schema_source_get_default");
        const auto lookup = gio_.Get<LookupFn>("g_settings_schema_source_lookup");
        const auto hasKey = gio_.Get<HasKeyFn>("g_settings_schema_has_key");
        const auto create = gio_.Get<NewFn>("g_settings_new_full");
        const auto schemaUnref = gio_.Get<UnrefFn>("g_settings_schema_unref");
        getBoolean_ = gio_.Get<GetBooleanFn>("g_settings_get_boolean");
        getString_ = gio_.Get<GetStringFn>("g_settings_get_string");
        free_ = gio_.Get<UnrefFn>("g_free");
        unref_ = gio_.Get<UnrefFn>("g_object_unref");
        if (source == nullptr || lookup == nullptr || hasKey == nullptr || create == nullptr ||
            schemaUnref == nullptr || getBoolean_ == nullptr || getString_ == nullptr ||
            free_ == nullptr || unref_ == nullptr) {
            return;
        }
        void* schemas = source();
        void* schema = schemas != nullptr ? lookup(schemas, "org.gnome.desktop.sound", 1) : nullptr;
        if (schema == nullptr) {
            return;
        }
        if (hasKey(schema, "event-sounds") != 0 && hasKey(schema, "theme-name") != 0) {
            settings_ = create(schema, nullptr, nullptr);
        }
        schemaUnref(schema);
    }
    SoundSettings(const SoundSettings&) = delete;
    SoundSettings& operator=(const SoundSettings&) = delete;
    ~SoundSettings() {
        if (settings_ != nullptr) {
            unref_(settings_);
        }
    }

    bool EventSounds() const {
        return settings_ == nullptr || getBoolean_(settings_, "event-sounds") != 0;
    }
    std::string ThemeName() const {
        std::string name;
        if (settings_ != nullptr) {
            char* value = getString_(settings_, "theme-name");
            if (value != nullptr) {
                name = value;
                free_(value);
            }
        }
        return name.empty() ? std::string("freedesktop") : name;
    }

private:
    using GetBooleanFn = int (*)(void*, const char*);
    using GetStringFn = char* (*)(void*, const char*);
    using UnrefFn = void (*)(void*);

    Library gio_{"libgio-2.0.so.0"};
    GetBooleanFn getBoolean_ = nullptr;
    GetStringFn getString_ = nullptr;
    UnrefFn free_ = nullptr;
    UnrefFn unref_ = nullptr;
    void* settings_ = nullptr;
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
    Library library_{"libcanberra.so.0"};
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
