// Writes a grey JPEG of any size row by row, for the command-line tests' oversize files.
// Usage: make-grey-jpeg PATH WIDTH HEIGHT
#include <cstdlib>

#include "support/OversizeFiles.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    return picobject::test::WriteGreyJpeg(argv[1], std::atoi(argv[2]), std::atoi(argv[3])) ? 0 : 1;
}
