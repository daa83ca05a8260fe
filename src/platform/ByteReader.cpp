#include "platform/ByteReader.h"

#include <algorithm>

namespace platform {

void ByteReader::Fail() {
    m_ok = false;
    m_pos = m_data.size();
}

std::uint8_t ByteReader::U8() {
    if (!Has(1)) {
        Fail();
        return 0;
    }
    return m_data[m_pos++];
}

std::uint16_t ByteReader::U16() {
    const std::uint16_t lo = U8();
    const std::uint16_t hi = U8();
    return m_ok ? static_cast<std::uint16_t>(lo | (hi << 8)) : 0;
}

std::uint32_t ByteReader::U32() {
    const std::uint32_t lo = U16();
    const std::uint32_t hi = U16();
    return m_ok ? (lo | (hi << 16)) : 0;
}

void ByteReader::Skip(std::size_t count) { Bytes(count); }

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count) {
    if (!Has(count)) {
        Fail();
        return {};
    }
    const auto bytes = m_data.subspan(m_pos, count);
    m_pos += count;
    return bytes;
}

ByteReader ByteReader::Take(std::size_t count) {
    ByteReader part(Bytes(count));
    if (!m_ok) part.Fail();
    return part;
}

ByteReader ByteReader::Sub(std::size_t offset, std::size_t length) const {
    if (!m_ok || offset > m_data.size() || length > m_data.size() - offset) {
        ByteReader failed({});
        failed.Fail();
        return failed;
    }
    return ByteReader(m_data.subspan(offset, length));
}

ByteReader ByteReader::From(std::size_t offset) const {
    return Sub(offset, offset <= m_data.size() ? m_data.size() - offset : 0);
}

std::span<const std::uint8_t> ByteReader::BytesUntilZero() {
    if (!m_ok) return {};
    const auto rest = m_data.subspan(m_pos);
    const auto zero = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (zero == rest.end()) {
        Fail();
        return {};
    }
    const auto text = Bytes(static_cast<std::size_t>(zero - rest.begin()));
    Skip(1);
    return text;
}

std::u16string ByteReader::UnitsUntilZero() {
    std::u16string text;
    while (m_ok) {
        const char16_t unit = U16();
        if (!m_ok) return {};
        if (unit == 0) return text;
        text.push_back(unit);
    }
    return {};
}

}  // namespace platform
