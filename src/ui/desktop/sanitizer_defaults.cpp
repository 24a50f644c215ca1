// What LeakSanitizer leaves out of its report, in sanitizer builds of the game and its tests.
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
