#include "document/SafeSave.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "picobject/ImageFile.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"

namespace document {
namespace {

constexpr std::string_view kSavingMark = ".saving-";
constexpr std::size_t kSavingDigits = 6;
// A temporary of ours this old belongs to a save that was killed: a running one writes on.
constexpr std::time_t kStaleAfterSeconds = 15 * 60;

// The process's umask without changing it (umask() itself would, for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

bool IsAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// ".<stem>.saving-XXXXXX<extension>" beside path: hidden, and with the picture's extension.
std::string SavingName(const std::string& path) {
    static thread_local std::mt19937 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::filesystem::path target(path);
    std::string digits(kSavingDigits, '0');
    for (char& c : digits) c = kDigits[random() % (sizeof kDigits - 1)];
    return (target.parent_path() /
            ("." + target.stem().string() + std::string(kSavingMark) + digits + target.extension().string()))
        .string();
}

bool IsSavingName(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return false;
    const std::size_t mark = name.rfind(kSavingMark);
    if (mark == std::string_view::npos || mark < 2) return false;
    const std::string_view rest = name.substr(mark + kSavingMark.size());
    if (rest.size() <= kSavingDigits || rest[kSavingDigits] != '.') return false;
    for (std::size_t i = 0; i < kSavingDigits; ++i)
        if (!IsAlphanumeric(rest[i])) return false;
    return picobject::FormatForPath(std::string(rest.substr(kSavingDigits))) != picobject::Format::None;
}

}  // namespace

void RemoveStaleSaves(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsSavingName(entry->d_name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_nlink == 1 && now - st.st_mtime >= kStaleAfterSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

bool SavePictureSafely(PicHandle h, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    const picobject::EncodeOptions options{GetQuality(h),
                                           static_cast<picobject::PaletteMethod>(GetPaletteCreationType(h))};
    if (!IsLoaded(h) || !picobject::EncodeForSaving(*GetPicture(h), picobject::FormatForPath(path), options, bytes)) {
        error = "the picture could not be written in this format";
        return false;
    }
    return SaveBytesSafely(bytes, path, error);
}

bool SaveBytesSafely(std::span<const std::uint8_t> bytes, const std::string& path, std::string& error) {
    const std::filesystem::path target(path);
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    RemoveStaleSaves(folder);
    std::optional<platform::PendingFile> file = platform::PendingFile::Create(path, error, 0666, SavingName);
    if (!file) {
        error = std::string("cannot create a file in ") + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!file->Write(bytes)) {
        // A full disk or a failing device is the system's to name.
        error = std::strerror(errno);
        return false;
    }
    // The new file gets the old one's permissions, else those a new file gets.
    struct stat st;
    ::fchmod(file->fd(), ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~CurrentUmask());
    if (!file->Commit(error)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool SaveFileCopy(const std::string& source, const std::string& path, std::string& error) {
    const auto from = platform::OpenFileSource(source);
    std::vector<std::uint8_t> bytes(from ? static_cast<std::size_t>(from->size()) : 0);
    if (!from || !from->ReadAt(0, bytes.data(), bytes.size())) {
        error = std::string("cannot read ") + source + ": " + std::strerror(errno);
        return false;
    }
    return SaveBytesSafely(bytes, path, error);
}

}  // namespace document
