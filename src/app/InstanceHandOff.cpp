#include "app/InstanceHandOff.h"

#include <cstdio>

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
                              const std::string& workingFolder) {
    const std::string name = profile.GetString(res::kSectionFrame, res::kEntryClassName);
    if (name.empty()) return false;
    std::string error;
    const std::string folder = platform::InstanceChannelFolder(error);
    if (folder.empty()) return false;
    std::optional<platform::InstanceConnection> connection = platform::InstanceConnection::Connect(folder, name);
    if (!connection) return false;
    profile.WriteString(res::kSectionFrame, res::kEntryLoadingFile, commandLine);
    connection->Send({kOpenLoadingFileCommand, commandLine, workingFolder});
    return true;
}

std::unique_ptr<platform::InstanceListener> PublishInstanceChannel(platform::ProfileStore& profile) {
    std::string error;
    const std::string folder = platform::InstanceChannelFolder(error);
    if (folder.empty()) {
        std::fprintf(stderr, "kalidrome: no folder for the instance channel: %s\n", error.c_str());
        return nullptr;
    }
    auto listener = std::make_unique<platform::InstanceListener>(folder);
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
                      const std::string& workingFolder, std::unique_ptr<platform::InstanceListener>& channel) {
    const std::unique_ptr<platform::InstanceLock> lock = TakeInstanceLock(lockName);
    if (HandOffToRunningInstance(profile, commandLine, workingFolder)) return true;
    channel = PublishInstanceChannel(profile);
    return false;
}

bool HandOffUnderLock(platform::ProfileStore& profile, const std::string& lockName, const std::string& commandLine,
                      const std::string& workingFolder) {
    const std::unique_ptr<platform::InstanceLock> lock = TakeInstanceLock(lockName);
    return HandOffToRunningInstance(profile, commandLine, workingFolder);
}

}  // namespace app
