// The extra codecs of a program that does not link them: the codec module beside the running
// executable, opened on first use. A program linking picobject_extra has its own definition of
// LoadExtraCodecs, which the linker then takes instead of this file.
#include <dlfcn.h>

#include <filesystem>

#include "picobject/ExtraCodecs.h"
#include "platform/ExecutablePath.h"

namespace picobject {
namespace {

LoadedExtraCodecs OpenModule() {
    LoadedExtraCodecs loaded;
    const std::string self = platform::RunningExecutablePath();
    if (self.empty()) {
        loaded.why = "cannot find the program's own folder";
        return loaded;
    }
    const std::string path = (std::filesystem::path(self).parent_path() / kCodecModuleName).string();
    // Never closed: the codecs' libraries stay for as long as pictures may be read.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = ::dlerror();
        loaded.why = std::string("cannot load the codec module (") + (error ? error : path) + ")";
        return loaded;
    }
    const auto entry = reinterpret_cast<CodecModuleEntry>(::dlsym(module, kCodecModuleEntry));
    loaded.codecs = entry ? entry(KALIDROME_VERSION) : nullptr;
    if (!loaded.codecs) loaded.why = "the codec module " + path + " is not of this version (" KALIDROME_VERSION ")";
    return loaded;
}

}  // namespace

const LoadedExtraCodecs& LoadExtraCodecs() {
    static const LoadedExtraCodecs loaded = OpenModule();
    return loaded;
}

}  // namespace picobject
