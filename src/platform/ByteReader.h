#pragma once
// Bounds-checked little-endian reads over bytes that may be hostile.
//
// Failure is sticky: a read past the end marks the reader failed, returns zeros from then on and
// never touches memory outside the span, so a parser can read a whole structure and test ok()
// once at the end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool ok() const { return m_ok; }
    void Fail();
    std::size_t size() const { return m_data.size(); }
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_ok ? m_data.size() - m_pos : 0; }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    void Skip(std::size_t count);
    std::span<const std::uint8_t> Bytes(std::size_t count);

    // The next count bytes as a reader of their own; this reader moves past them.
    ByteReader Take(std::size_t count);
    // length bytes at offset from the start, without moving; a failed reader when out of range.
    ByteReader Sub(std::size_t offset, std::size_t length) const;
    // From offset to the end, without moving.
    ByteReader From(std::size_t offset) const;

    // A zero-terminated string of bytes or of 16-bit units; the terminator is consumed, not
    // returned. Fails when the terminator is missing.
    std::span<const std::uint8_t> BytesUntilZero();
    std::u16string UnitsUntilZero();

private:
    bool Has(std::size_t count) const { return m_ok && count <= m_data.size() - m_pos; }

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace platform
