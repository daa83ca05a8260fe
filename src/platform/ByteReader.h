#pragma once
// The one bounds-checked reader through which every parser of untrusted bytes reads.
// A read past the end (or past a sub-reader's window) fails, and the failure is sticky: every
// later read returns zeros and ok() stays false, so a parser may read a whole header and check
// once. Reads come from memory or from a file; file reads are buffered, and large reads go
// straight into the caller's memory. Numbers are read in either byte order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Copies exactly n bytes from offset into dst; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, void* dst, std::size_t n) = 0;
    // The bytes when the whole source is in memory (no copy needed), else empty.
    virtual std::span<const std::uint8_t> Memory() const { return {}; }
};

// Opens a file for reading (through RegularFile); null when it cannot be opened, is not a regular
// file or is larger than maxBytes.
std::shared_ptr<ByteSource> OpenFileSource(const std::string& path, std::uint64_t maxBytes = ~std::uint64_t{0});
std::shared_ptr<ByteSource> MemorySource(std::span<const std::uint8_t> bytes);

class ByteReader {
public:
    explicit ByteReader(std::shared_ptr<ByteSource> source);
    // Reads the bytes in place: they must outlive the reader and every reader made from it.
    explicit ByteReader(std::span<const std::uint8_t> bytes);

    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }
    std::uint64_t size() const { return end_ - begin_; }
    std::uint64_t tell() const { return pos_ - begin_; }
    std::uint64_t remaining() const { return ok_ && pos_ <= end_ ? end_ - pos_ : 0; }

    std::uint8_t u8() {
        if (ok_ && pos_ < end_ && pos_ >= viewAt_ && pos_ - viewAt_ < viewLen_) return view_[pos_++ - viewAt_];
        return SlowU8();
    }
    std::uint16_t u16le();
    std::uint32_t u32le();
    std::int32_t i32le() { return static_cast<std::int32_t>(u32le()); }
    std::uint16_t u16be();
    std::uint32_t u32be();

    // Copies n bytes into dst (zero-filled on failure).
    bool Read(void* dst, std::size_t n);
    // The next n bytes as a copy; empty on failure.
    std::vector<std::uint8_t> Bytes(std::size_t n);
    // Reads up to n bytes (fewer only at the end); returns how many. Never fails the reader.
    std::size_t ReadSome(void* dst, std::size_t n);
    // Up to n of the next bytes, in place, for a parser's inner loop: fewer near the end or at
    // the edge of the buffer (at least one while any is left), none once the reader has failed.
    // Skip then moves past those used.
    std::span<const std::uint8_t> Peek(std::size_t n);
    bool Skip(std::uint64_t n);
    // Moves to an offset relative to the start of this reader's window.
    bool Seek(std::uint64_t offset);
    // A reader over [offset, offset + length) of this one; it fails (is not ok) when that window
    // does not lie inside this one.
    ByteReader Sub(std::uint64_t offset, std::uint64_t length) const;
    // From offset to the end of this reader's window, without moving.
    ByteReader From(std::uint64_t offset) const;
    // This reader's whole window in place when its source is in memory, else empty.
    std::span<const std::uint8_t> Memory() const;
    // The next n bytes as a reader of their own; this reader moves past them.
    ByteReader Take(std::uint64_t n);

    // A zero-terminated string of bytes or of 16-bit little-endian units; the terminator is
    // consumed, not returned. Fails (and returns nothing) when the terminator is missing.
    std::vector<std::uint8_t> BytesUntilZero();
    std::u16string UnitsUntilZero();

private:
    ByteReader(std::shared_ptr<ByteSource> source, std::uint64_t begin, std::uint64_t end);
    // Whether the next n bytes are there to read.
    bool Has(std::uint64_t n) const { return ok_ && pos_ <= end_ && n <= end_ - pos_; }
    std::uint8_t SlowU8();
    // Makes [pos_, pos_ + n) visible in the view; false when past the end.
    bool Fill(std::size_t n);

    std::shared_ptr<ByteSource> source_;
    std::uint64_t begin_ = 0, end_ = 0, pos_ = 0;
    // The bytes [viewAt_, viewAt_ + viewLen_) of the source: all of it for a memory source,
    // else the buffer.
    const std::uint8_t* view_ = nullptr;
    std::uint64_t viewAt_ = 0;
    std::size_t viewLen_ = 0;
    std::vector<std::uint8_t> buffer_;
    bool ok_ = true;
};

}  // namespace platform
