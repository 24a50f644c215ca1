// Plays the desktop's bell sound off the window's thread, with libcanberra and GIO loaded on
// demand.
#include "desktop_beeper.h"

#include <canberra.h>
#include <dlfcn.h>

#include <QApplication>
#include <string>
#include <utility>

namespace jikaban::ui {
namespace {

// A shared library opened at run time: the game does not link these, so a start that never
// beeps never maps them, and a machine without them still runs the game. Once loaded it stays:
// GIO registers types that cannot be unregistered, and the sound server's client keeps threads.
class Library {
public:
    explicit Library(const char* soname)
        : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}

    // The symbol as a function of type F, or nullptr (also when the library is not there).
    template <typename F>
    F Get(const char* name) const {
        return handle_ != nullptr ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
    }

private:
    void* handle_;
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

// One libcanberra context, connected to the sound server on first use and again after a failure,
// so a server that starts (or restarts) while the game runs is found at the next beep.
class Canberra {
public:
    explicit Canberra(std::string applicationName) : applicationName_(std::move(applicationName)) {}
    Canberra(const Canberra&) = delete;
    Canberra& operator=(const Canberra&) = delete;
    ~Canberra() { Close(); }

    // Starts the theme's "bell"; false when nothing could be played.
    bool PlayBell(const std::string& theme) {
        if (!Open()) {
            return false;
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

private:
    using CreateFn = int (*)(ca_context**);
    using ContextFn = int (*)(ca_context*);
    using PropsFn = int (*)(ca_context*, ...);
    using PlayFn = int (*)(ca_context*, std::uint32_t, ...);

    bool Open() {
        if (context_ != nullptr) {
            return true;
        }
        const auto create = library_.Get<CreateFn>("ca_context_create");
        const auto props = library_.Get<PropsFn>("ca_context_change_props");
        const auto open = library_.Get<ContextFn>("ca_context_open");
        play_ = library_.Get<PlayFn>("ca_context_play");
        destroy_ = library_.Get<ContextFn>("ca_context_destroy");
        if (create == nullptr || props == nullptr || open == nullptr || play_ == nullptr ||
            destroy_ == nullptr || create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        props(context_, CA_PROP_APPLICATION_NAME, applicationName_.c_str(), CA_PROP_APPLICATION_ID,
              "jikaban", CA_PROP_APPLICATION_ICON_NAME, "jikaban", nullptr);
        if (open(context_) != CA_SUCCESS) {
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
    PlayFn play_ = nullptr;
    ContextFn destroy_ = nullptr;
    ca_context* context_ = nullptr;
};

}  // namespace

DesktopBeeper::~DesktopBeeper() = default;

void DesktopBeeper::Beep() {
    {
        const std::lock_guard lock(mutex_);
        pending_ = true;
    }
    if (!worker_.joinable()) {
        worker_ = std::jthread([this, name = QCoreApplication::applicationName().toStdString()](
                                   std::stop_token stop) { Run(std::move(stop), name); });
    }
    wake_.notify_one();
}

void DesktopBeeper::Run(std::stop_token stop, std::string applicationName) {
    SoundSettings settings;
    Canberra canberra(std::move(applicationName));
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return pending_; })) {
                return;
            }
            pending_ = false;
        }
        if (!settings.EventSounds() || !canberra.PlayBell(settings.ThemeName())) {
            // The toolkit talks to the display from the window's thread only. It sends what it
            // has written when the display next sends something, which for a bell rung late,
            // between two events, may be long after: sync sends it now.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    QApplication::beep();
                    QGuiApplication::sync();
                },
                Qt::QueuedConnection);
        }
    }
}

}  // namespace jikaban::ui
