// Built into the program only with the sanitizers. LeakSanitizer reads these
// at exit: leaks whose allocation passed through one of these system
// libraries are theirs, not ours, and would otherwise fail every window
// session (D-Bus keeps a buffer it never frees, reached through SDL's video
// and input start-up). A leak anywhere in our own code still fails the run.

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
