#pragma once
// Memory for pixel rows. A picture of many megabytes is written once by its decoder or operation:
// zeroing it first, and faulting it in 4 KiB pages, would cost more than a fast decode itself. So
// resize() leaves new bytes as they are (the writer fills them), and large blocks ask the kernel
// for huge pages.
#include <cstddef>
#include <cstdint>
#include <new>

namespace picobject {

void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* block) noexcept;
// For a block whose bytes are written only here and there (a quick look's part): the kernel
// then takes no huge page for a few bytes written in it.
void KeepInSmallPages(void* block, std::size_t bytes) noexcept;

template <typename T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { FreePixelMemory(p); }
    // Default-initialised: a byte grown by resize() is not written.
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

}  // namespace picobject
