// The hand-off message a starting process sends: whatever the socket delivers, the parser reads
// exactly one whole message or nothing, and what it reads encodes back to the same bytes.
#include "FuzzTarget.h"
#include "platform/HandOffMessage.h"

using platform::HandOffMessage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const std::optional<HandOffMessage> message = platform::DecodeHandOff(bytes)) {
        FUZZ_CHECK(size <= platform::kMaxHandOffBytes);
        const std::vector<std::uint8_t> again = platform::EncodeHandOff(*message);
        FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
    }

    // Any texts survive the trip, and a message cut short or with bytes after it is refused.
    const std::size_t cut = size / 2;
    HandOffMessage sent;
    sent.command = size > 0 ? data[0] : 0;
    sent.commandLine.assign(reinterpret_cast<const char*>(data), cut);
    sent.workingFolder.assign(reinterpret_cast<const char*>(data) + cut, size - cut);
    std::vector<std::uint8_t> wire = platform::EncodeHandOff(sent);
    const std::optional<HandOffMessage> received = platform::DecodeHandOff(wire);
    FUZZ_CHECK(received && received->command == sent.command && received->commandLine == sent.commandLine &&
               received->workingFolder == sent.workingFolder);
    FUZZ_CHECK(!platform::DecodeHandOff(std::span(wire).first(wire.size() - 1)));
    wire.push_back(0);
    FUZZ_CHECK(!platform::DecodeHandOff(wire));
    return 0;
}
