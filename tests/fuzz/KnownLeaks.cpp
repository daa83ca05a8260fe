// Leaks of the libraries, not of ours, that LeakSanitizer would report as findings: libheif 1.15's
// dav1d plugin keeps the data of a frame dav1d refuses (heif-convert leaks it too), x265 keeps
// buffers of its own past the encoder's release (the seed maker's HEIC seeds), fontconfig keeps
// its font cache for the process (librsvg's text goes through it), and libxml2 2.9 loses an
// entity's value when a document that declares entities is refused.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdav1d.so\nleak:libx265.so\nleak:libfontconfig.so\nleak:xmlParseEntityValue\n";
}
