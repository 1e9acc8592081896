// The leak checker's built-in suppressions for this test binary: SDL's desktop-bus connection
// (libdbus) keeps a buffer for the life of the process by design.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
