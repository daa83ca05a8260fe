#include "platform/HandOffMessage.h"

#include <algorithm>
#include <array>

#include "platform/ByteReader.h"

namespace platform {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'K', 'H', 'O', '2'};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

std::string GetText(ByteReader& reader) {
    const std::vector<std::uint8_t> bytes = reader.Bytes(reader.u32le());
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::uint8_t> EncodeHandOff(const HandOffMessage& message) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    PutU32(out, message.command);
    PutText(out, message.commandLine);
    PutText(out, message.workingFolder);
    return out;
}

std::uint64_t HandOffSize(std::span<const std::uint8_t> bytes) {
    auto u32At = [&](std::uint64_t at) {
        return static_cast<std::uint64_t>(ByteReader(bytes.subspan(static_cast<std::size_t>(at), 4)).u32le());
    };
    const std::uint64_t firstLength = kMagic.size() + 4;  // after the magic and the command
    if (bytes.size() < firstLength + 4) return 0;
    const std::uint64_t secondLength = firstLength + 4 + u32At(firstLength);
    if (bytes.size() < secondLength + 4) return 0;
    return secondLength + 4 + u32At(secondLength);
}

std::optional<HandOffMessage> DecodeHandOff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxHandOffBytes) return std::nullopt;
    ByteReader reader(bytes);
    const std::vector<std::uint8_t> magic = reader.Bytes(kMagic.size());
    HandOffMessage message;
    message.command = reader.u32le();
    message.commandLine = GetText(reader);
    message.workingFolder = GetText(reader);
    if (!reader.ok() || reader.remaining() != 0 || !std::equal(magic.begin(), magic.end(), kMagic.begin()))
        return std::nullopt;
    return message;
}

}  // namespace platform
