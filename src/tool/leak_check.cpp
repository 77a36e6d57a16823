// Linked into the companion and the unit tests, which load the PDF printer.
#if defined(__SANITIZE_ADDRESS__)
// The PDF module's fontconfig keeps its font cache for the whole process. Freeing it at exit
// (FcFini, cairo's static data) races pango's own font thread and aborts now and then, so the
// sanitised build's leak check is told to leave that cache alone instead.
// The names are the ones LeakSanitizer looks for.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
// NOLINTEND(bugprone-reserved-identifier)
#endif
