#include "picobject/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace picobject {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Large blocks are whole huge pages, aligned to them.
bool Large(std::size_t bytes) { return bytes >= 2 * kHugePage; }
std::size_t InHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    if (!Large(bytes)) {
        if (void* block = std::malloc(bytes ? bytes : 1)) return block;
        throw std::bad_alloc();
    }
    const std::size_t rounded = InHugePages(bytes);
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
    // Only advice: where huge pages are off, the block works the same in small pages.
    ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreePixelMemory(void* block) noexcept { std::free(block); }

void KeepInSmallPages(void* block, std::size_t bytes) noexcept {
    // Only the blocks given huge pages above are aligned to them; advice, like theirs.
    if (Large(bytes) && reinterpret_cast<std::uintptr_t>(block) % kHugePage == 0)
        ::madvise(block, InHugePages(bytes), MADV_NOHUGEPAGE);
}

}  // namespace picobject
