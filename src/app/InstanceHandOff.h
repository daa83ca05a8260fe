#pragma once
// Both ends of the single-instance hand-off, as the application and its main frame use them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/InstanceChannel.h"
#include "resources/ResourceIds.h"

namespace platform {
class ProfileStore;
}

namespace app {

// The command a later start sends: open what "Frame"/"LoadingFile" holds.
inline constexpr std::uint32_t kOpenLoadingFileCommand = 60000;
static_assert(res::Cmd(kOpenLoadingFileCommand) == res::ID_OPEN_LOADING_FILE);

// A later start: when the instance named by "Frame"/"ClassName" or by channelName (the fixed
// name, found without the settings) listens, leaves commandLine in "Frame"/"LoadingFile", sends
// it the hand-off command (carrying commandLine too, so that starts close together each open
// their own file, and the folder it was started in, against which a relative path is meant) and
// returns true once the instance acknowledged it. False when no instance took it: none listens,
// or one that does never answers (a hung instance; its channel is removed when proven dead, else
// the reason goes to stderr and `unanswered`, when given, is set).
bool HandOffToRunningInstance(platform::ProfileStore& profile, const std::string& commandLine,
                              const std::string& workingFolder, const std::string& channelName = {},
                              bool* unanswered = nullptr);

// The running instance: opens its channel under channelName (a fresh name when empty, or when a
// hung instance still holds it) and publishes the name as "Frame"/"ClassName". Later starts can
// hand over from then on; their messages wait until DeliverHandOffs. Null when no channel could
// be opened (the reason is on stderr): the instance then runs unreachable.
std::unique_ptr<platform::InstanceListener> PublishInstanceChannel(platform::ProfileStore& profile,
                                                                   const std::string& channelName = {});

using OpenHandler = std::function<void(std::string commandLine, std::string workingFolder)>;
// From now on onOpen gets the command line and working folder of every hand-off, in the order the
// starts confirmed them, on the channel's thread.
void DeliverHandOffs(platform::InstanceListener& channel, OpenHandler onOpen);

// Start-up's decision, made under the instance lock named lockName so that starts at the same
// moment take turns: the first publishes its channel before the next one looks, and every later
// one hands over to it. True when the command line was handed over; otherwise `channel` is this
// process's own (null when none could be opened). Without handOff only the channel is opened (the
// launcher found the instance hung already; asking again would only wait once more).
bool HandOffOrPublish(platform::ProfileStore& profile, const std::string& lockName, const std::string& commandLine,
                      const std::string& workingFolder, std::unique_ptr<platform::InstanceListener>& channel,
                      bool handOff = true);

// The launcher's decision, under the same lock: true when the command line was handed over. False
// when no instance runs; the viewer the launcher then starts decides again under the lock, so two
// launchers started together still end with one instance.
bool HandOffUnderLock(platform::ProfileStore& profile, const std::string& lockName, const std::string& commandLine,
                      const std::string& workingFolder, bool* unanswered = nullptr);

}  // namespace app
