#include "platform/HandOffMessage.h"

#include <algorithm>
#include <array>

#include "platform/ByteReader.h"

namespace platform {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'K', 'H', 'O', '1'};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> EncodeHandOff(const HandOffMessage& message) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    PutU32(out, message.command);
    PutU32(out, static_cast<std::uint32_t>(message.commandLine.size()));
    out.insert(out.end(), message.commandLine.begin(), message.commandLine.end());
    return out;
}

std::optional<HandOffMessage> DecodeHandOff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxHandOffBytes) return std::nullopt;
    ByteReader reader(bytes);
    const std::vector<std::uint8_t> magic = reader.Bytes(kMagic.size());
    HandOffMessage message;
    message.command = reader.u32le();
    const std::uint32_t length = reader.u32le();
    const std::vector<std::uint8_t> text = reader.Bytes(length);
    if (!reader.ok() || reader.remaining() != 0 || !std::equal(magic.begin(), magic.end(), kMagic.begin()))
        return std::nullopt;
    message.commandLine.assign(text.begin(), text.end());
    return message;
}

}  // namespace platform
