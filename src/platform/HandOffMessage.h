#pragma once
// The one message a starting process sends to the running instance: a command number, the
// starting process's command line and the folder it was started in (a relative path on the
// command line means a file there). Bytes on the wire:
//   "KHO2", command (u32 little-endian), then two texts, each a length (u32 little-endian) and
//   that many bytes: the command line, the working folder.
// The instance answers a whole message with the four bytes "KHA2". The sender, when that came in
// its time, answers "KHC2": only then does the instance take the message (queued for its
// window), so a start that gave up waiting, and shows the file itself, never has it shown twice.
// A peer that connects and sends nothing is checking that the instance is alive, and gets no
// answer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct HandOffMessage {
    std::uint32_t command = 0;
    std::string commandLine;
    std::string workingFolder;
};

// A message larger than this is no command line of ours: the receiver drops it unread.
inline constexpr std::size_t kMaxHandOffBytes = 256 * 1024;

// The instance's acknowledgement of a whole message, and the sender's word that it still counts
// on the instance.
inline constexpr std::uint8_t kHandOffAck[4] = {'K', 'H', 'A', '2'};
inline constexpr std::uint8_t kHandOffConfirm[4] = {'K', 'H', 'C', '2'};

std::vector<std::uint8_t> EncodeHandOff(const HandOffMessage& message);
// The length of the message that bytes begin with, once they hold enough to tell; 0 before.
std::uint64_t HandOffSize(std::span<const std::uint8_t> bytes);
// nullopt unless bytes are exactly one whole message.
std::optional<HandOffMessage> DecodeHandOff(std::span<const std::uint8_t> bytes);

}  // namespace platform
