// What LeakSanitizer leaves out of its report, in sanitizer builds of the game and its tests.
//
// Without a session bus, libdbus-1 (1.14) leaks the 1,032-byte buffer it reads into while it
// looks for one (from _dbus_read, on QtDBus's own thread); Qt's platform theme and accessibility
// bridge ask for that bus at start-up. The leak is the library's and happens only when there is no
// bus; with a session bus nothing is reported at all, and no other library is left out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
