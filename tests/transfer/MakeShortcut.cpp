// make-shortcut TARGET LNK: writes a shortcut file for the end-to-end tests, as the viewer does.
#include <cstdio>

#include "platform/ShellLink.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-shortcut TARGET LNK\n");
        return 2;
    }
    return platform::CreateShortcut(argv[1], argv[2]) ? 0 : 1;
}
