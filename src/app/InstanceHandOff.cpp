#include "app/InstanceHandOff.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/ProfileStore.h"
#include "resources/Strings.h"

namespace app {
namespace {

// Held while a start decides; none when the channel folder cannot be had (nothing to hand to).
std::unique_ptr<platform::InstanceLock> TakeInstanceLock(const std::string& lockName) {
    std::string error;
    const std::string folder = platform::InstanceChannelFolder(error);
    if (folder.empty()) return nullptr;
    return std::make_unique<platform::InstanceLock>(folder, lockName);
}

}  // namespace

bool HandOffToRunningInstance(platform::ProfileStore& profile, const std::string& commandLine,
                              const std::string& workingFolder, const std::string& channelName, bool* unanswered) {
    std::string error;
    const std::string folder = platform::InstanceChannelFolder(error);
    if (folder.empty()) return false;
    // The name the settings hold first, as a running instance published it; then the fixed name,
    // which needs no settings at all.
    std::vector<std::string> names;
    for (const std::string& name : {profile.GetString(res::kSectionFrame, res::kEntryClassName), channelName})
        if (platform::IsChannelName(name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    for (const std::string& name : names) {
        std::optional<platform::InstanceConnection> connection = platform::InstanceConnection::Connect(folder, name);
        if (!connection) continue;
        profile.WriteString(res::kSectionFrame, res::kEntryLoadingFile, commandLine);
        if (connection->Send({kOpenLoadingFileCommand, commandLine, workingFolder})) return true;
        if (platform::RemoveIfDead(folder, name)) continue;
        if (unanswered) *unanswered = true;
        std::fprintf(stderr,
                     "kalidrome: the running instance (%s/%s) did not take the file; it seems to hang. "
                     "Showing the file in a window of this start's own.\n",
                     folder.c_str(), name.c_str());
    }
    return false;
}

std::unique_ptr<platform::InstanceListener> PublishInstanceChannel(platform::ProfileStore& profile,
                                                                   const std::string& channelName) {
    std::string error;
    const std::string folder = platform::InstanceChannelFolder(error);
    if (folder.empty()) {
        std::fprintf(stderr, "kalidrome: no folder for the instance channel: %s\n", error.c_str());
        return nullptr;
    }
    auto listener = std::make_unique<platform::InstanceListener>(folder, std::chrono::seconds(2), channelName);
    if (!listener->ok()) {
        std::fprintf(stderr, "kalidrome: cannot open the instance channel: %s\n", listener->Error().c_str());
        return nullptr;
    }
    profile.WriteString(res::kSectionFrame, res::kEntryClassName, listener->Name());
    return listener;
}

void DeliverHandOffs(platform::InstanceListener& channel, OpenHandler onOpen) {
    channel.Start([onOpen = std::move(onOpen)](platform::HandOffMessage message) {
        if (message.command == kOpenLoadingFileCommand)
            onOpen(std::move(message.commandLine), std::move(message.workingFolder));
    });
}

bool HandOffOrPublish(platform::ProfileStore& profile, const std::string& lockName, const std::string& commandLine,
                      const std::string& workingFolder, std::unique_ptr<platform::InstanceListener>& channel,
                      bool handOff) {
    const std::unique_ptr<platform::InstanceLock> lock = TakeInstanceLock(lockName);
    const std::string channelName = platform::FixedChannelName(lockName);
    if (handOff && HandOffToRunningInstance(profile, commandLine, workingFolder, channelName)) return true;
    channel = PublishInstanceChannel(profile, channelName);
    return false;
}

bool HandOffUnderLock(platform::ProfileStore& profile, const std::string& lockName, const std::string& commandLine,
                      const std::string& workingFolder, bool* unanswered) {
    const std::unique_ptr<platform::InstanceLock> lock = TakeInstanceLock(lockName);
    return HandOffToRunningInstance(profile, commandLine, workingFolder, platform::FixedChannelName(lockName),
                                    unanswered);
}

}  // namespace app
