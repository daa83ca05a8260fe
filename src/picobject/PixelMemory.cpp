#include "picobject/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace picobject {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    if (bytes < 2 * kHugePage) {
        if (void* block = std::malloc(bytes ? bytes : 1)) return block;
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
    // Only advice: where huge pages are off, the block works the same in small pages.
    ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreePixelMemory(void* block) noexcept { std::free(block); }

void KeepInSmallPages(void* block, std::size_t bytes) noexcept {
    // Only the blocks given huge pages above are aligned to them; advice, like theirs.
    if (bytes >= 2 * kHugePage && reinterpret_cast<std::uintptr_t>(block) % kHugePage == 0)
        ::madvise(block, (bytes + kHugePage - 1) / kHugePage * kHugePage, MADV_NOHUGEPAGE);
}

}  // namespace picobject
