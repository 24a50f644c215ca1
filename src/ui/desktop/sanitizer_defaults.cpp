// What LeakSanitizer leaves out of its report, and what it must see, in sanitizer builds of the
// game and its tests.
//
// Without a session bus, libdbus-1 (1.14) leaks the 1,032-byte buffer it reads into while it
// looks for one (from _dbus_read, on QtDBus's own thread); Qt's platform theme and accessibility
// bridge ask for that bus at start-up. The leak is the library's and happens only when there is no
// bus; with a session bus nothing is reported at all.
//
// On Wayland, Qt 6.4's client (libQt6WaylandClient) never destroys its registry nor the objects
// it binds for some of the compositor's globals (the text input manager among them: 640 bytes in
// 8 proxies on a headless Weston), and a program that quits normally has them reported. Only
// these two of Qt's functions are named, so a proxy of the game's own that is never destroyed
// is still reported; no other library is left out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:QtWaylandClient::QWaylandDisplay::QWaylandDisplay\n"
           "leak:QtWaylandClient::QWaylandDisplay::registry_global\n";
}

// No library is unloaded in a sanitizer build. LeakSanitizer looks for what still points to each
// allocation in the memory of the libraries loaded when it checks, at exit; a library unloaded
// before then takes its pointers with it, and what it still held is reported as a leak of an
// unknown module, which no suppression can name. Libraries do get unloaded on the way: on Wayland
// Qt's client loads Mesa's EGL and its driver and unloads them, libcanberra unloads its sound
// server back end and the client library with it, Qt unloads its plugins as it quits. Kept
// loaded, what they hold for the life of the process is no leak, and a real leak in one of them
// is reported under its own name. Defined in the program, this comes before the C library's for
// every library that closes another.
extern "C" int dlclose(void* /*handle*/) noexcept {
    return 0;
}
