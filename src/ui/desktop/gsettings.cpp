// Reading GSettings through GIO opened at run time, never aborting on what is not installed.
#include "gsettings.h"

#include "shared_library.h"

namespace jikaban::ui {

// GIO's functions, looked up once; GLib's come with it. Without GIO, or with any of them missing,
// every pointer is null and nothing is read.
struct GSettingsSchema::Gio {
    using SourceFn = void* (*)();
    using LookupFn = void* (*)(void*, const char*, int);
    using HasKeyFn = int (*)(void*, const char*);
    using PathFn = const char* (*)(void*);
    using NewFn = void* (*)(void*, void*, const char*);
    using GetValueFn = void* (*)(void*, const char*);
    using IsOfTypeFn = int (*)(void*, const char*);
    using BooleanFn = int (*)(void*);
    using Int32Fn = int (*)(void*);
    using StringFn = const char* (*)(void*, unsigned long*);
    using UnrefFn = void (*)(void*);

    // Each of GIO's and GLib's functions is looked up by name in the library, and `usable` holds
    // only when all thirteen are found, so a GIO missing even one of them reads as absent and no
    // pointer is ever called.
    Gio() {
        source = library.Get<SourceFn>("g_settings_schema_source_get_default");
        lookup = library.Get<LookupFn>("g_settings_schema_source_lookup");
        hasKey = library.Get<HasKeyFn>("g_settings_schema_has_key");
        path = library.Get<PathFn>("g_settings_schema_get_path");
        schemaUnref = library.Get<UnrefFn>("g_settings_schema_unref");
        create = library.Get<NewFn>("g_settings_new_full");
        getValue = library.Get<GetValueFn>("g_settings_get_value");
        isOfType = library.Get<IsOfTypeFn>("g_variant_is_of_type");
        boolean = library.Get<BooleanFn>("g_variant_get_boolean");
        int32 = library.Get<Int32Fn>("g_variant_get_int32");
        string = library.Get<StringFn>("g_variant_get_string");
        variantUnref = library.Get<UnrefFn>("g_variant_unref");
        objectUnref = library.Get<UnrefFn>("g_object_unref");
        usable = source != nullptr && lookup != nullptr && hasKey != nullptr && path != nullptr &&
                 schemaUnref != nullptr && create != nullptr && getValue != nullptr &&
                 isOfType != nullptr && boolean != nullptr && int32 != nullptr &&
                 string != nullptr && variantUnref != nullptr && objectUnref != nullptr;
    }

    // The function-local static is built on the first call, with thread-safe initialisation, so
    // every schema object shares one opened library and one lookup for the life of the process.
    static const Gio& Loaded() {
        static const Gio gio;
        return gio;
    }

    // Opened by its soname, so the run-time package suffices without the development link.
    SharedLibrary library{"libgio-2.0.so.0"};
    SourceFn source = nullptr;
    LookupFn lookup = nullptr;
    HasKeyFn hasKey = nullptr;
    PathFn path = nullptr;
    UnrefFn schemaUnref = nullptr;
    NewFn create = nullptr;
    GetValueFn getValue = nullptr;
    IsOfTypeFn isOfType = nullptr;
    BooleanFn boolean = nullptr;
    Int32Fn int32 = nullptr;
    StringFn string = nullptr;
    UnrefFn variantUnref = nullptr;
    UnrefFn objectUnref = nullptr;
    bool usable = false;
};

// `gio_` refers to the shared loaded functions, so a schema object costs no lookups of its own.
GSettingsSchema::GSettingsSchema(const char* schemaId) : gio_(Gio::Loaded()) {
    if (!gio_.usable) {
        return;
    }
    void* source = gio_.source();  // null where no schema at all is installed
    // The third argument asks the default source to search its parent sources too, so schemas
    // installed anywhere on the search path are found.
    schema_ = source != nullptr ? gio_.lookup(source, schemaId, 1) : nullptr;
    // A schema without a fixed path (relocatable) is another schema than the desktop's, and
    // g_settings_new_full aborts on it without one.
    if (schema_ != nullptr && gio_.path(schema_) != nullptr) {
        // No backend and no path: the default backend and the schema's own fixed path checked
        // above.
        settings_ = gio_.create(schema_, nullptr, nullptr);
    }
}

// Only what the constructor actually obtained is released; a missing GIO or schema leaves both
// null.
GSettingsSchema::~GSettingsSchema() {
    if (settings_ != nullptr) {
        gio_.objectUnref(settings_);
    }
    if (schema_ != nullptr) {
        gio_.schemaUnref(schema_);
    }
}

// The key is checked before g_settings_get_value, which aborts on a key the schema lacks; the
// returned variant is owned by the caller, and each getter unrefs it after reading.
void* GSettingsSchema::Value(const char* key, const char* type) const {
    if (settings_ == nullptr || gio_.hasKey(schema_, key) == 0) {
        return nullptr;
    }
    void* value = gio_.getValue(settings_, key);
    // A GVariantType is its type string.
    if (value != nullptr && gio_.isOfType(value, type) == 0) {
        gio_.variantUnref(value);
        return nullptr;
    }
    return value;
}

// "b" is GVariant's boolean type string; GLib's gboolean is an int, hence the comparison with
// zero.
std::optional<bool> GSettingsSchema::Boolean(const char* key) const {
    void* value = Value(key, "b");
    if (value == nullptr) {
        return std::nullopt;
    }
    const bool read = gio_.boolean(value) != 0;
    gio_.variantUnref(value);
    return read;
}

std::optional<int> GSettingsSchema::Integer(const char* key) const {
    void* value = Value(key, "i");
    if (value == nullptr) {
        return std::nullopt;
    }
    const int read = gio_.int32(value);
    gio_.variantUnref(value);
    return read;
}

std::optional<std::string> GSettingsSchema::String(const char* key) const {
    void* value = Value(key, "s");
    if (value == nullptr) {
        return std::nullopt;
    }
    // The returned text points into the variant's own memory, so it is copied into the string
    // before the variant is released; a null length pointer reads it up to its terminator.
    std::string read = gio_.string(value, nullptr);
    gio_.variantUnref(value);
    return read;
}

}  // namespace jikaban::ui
