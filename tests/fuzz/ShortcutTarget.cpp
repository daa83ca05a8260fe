// The shortcut reader on any file under a .lnk name. A target it reads is written back by our
// writer and must read the same again.
#include "FuzzTarget.h"
#include "ScratchFile.h"
#include "platform/ShellLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file(".lnk");
    static ScratchFile copy(".lnk");
    const platform::ShortcutTarget target = platform::ResolveShortcut(file.Hold({data, size}));
    if (target.path.empty()) {
        FUZZ_CHECK(target.fileName.empty());
        return 0;
    }
    FUZZ_CHECK(target.path.find('\0') == std::string::npos);
    const std::size_t cut = target.path.find_last_of(target.path.find('/') != std::string::npos ? "/" : "\\");
    FUZZ_CHECK(target.fileName == (cut == std::string::npos ? target.path : target.path.substr(cut + 1)));
    if (platform::CreateShortcut(target.path, copy.path())) {
        const platform::ShortcutTarget again = platform::ResolveShortcut(copy.path());
        FUZZ_CHECK(again.path == target.path && again.fileName == target.fileName);
    }
    return 0;
}
