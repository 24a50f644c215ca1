// The desktop's settings where GNOME keeps them, GSettings, read through GIO opened at run time.
#pragma once

#include <optional>
#include <string>

namespace jikaban::ui {

// One schema of the desktop's settings (org.gnome.desktop.sound, say), read with the backend GIO
// picks (dconf in a GNOME session). GIO is loaded on first use, not linked: a game that never
// reads GSettings never maps it. g_settings_new aborts the process on a schema that is not
// installed, and a getter on a key the schema lacks does too, so the schema is looked up and each
// key checked first; a missing schema, key or GIO reads as nothing, and so does a value of another
// type than asked. Each read asks the backend afresh, so a changed setting counts from the next
// read. Not shared between threads: each thread that reads makes its own.
class GSettingsSchema {
public:
    explicit GSettingsSchema(const char* schemaId);
    GSettingsSchema(const GSettingsSchema&) = delete;
    GSettingsSchema& operator=(const GSettingsSchema&) = delete;
    ~GSettingsSchema();

    // Whether GIO and the schema are there at all.
    bool Installed() const { return settings_ != nullptr; }

    std::optional<bool> Boolean(const char* key) const;
    std::optional<int> Integer(const char* key) const;
    std::optional<std::string> String(const char* key) const;

private:
    struct Gio;
    // The key's value (a GVariant), or nullptr where it cannot be read as `type`.
    void* Value(const char* key, const char* type) const;

    const Gio& gio_;
    void* schema_ = nullptr;    // GSettingsSchema
    void* settings_ = nullptr;  // GSettings
};

}  // namespace jikaban::ui
