#include "transfer/Destination.h"

#include <filesystem>
#include <system_error>

namespace transfer {

std::string DestinationName(const std::string& collectionPath) {
    const std::size_t end = collectionPath.find_last_not_of('/');
    if (end == std::string::npos) return "root";
    const std::size_t slash = collectionPath.rfind('/', end);
    return collectionPath.substr(slash == std::string::npos ? 0 : slash + 1,
                                 slash == std::string::npos ? end + 1 : end - slash);
}

std::string DestinationFolder(const std::string& collectionPath, const std::string& targetFolder) {
    const bool separated = !targetFolder.empty() && targetFolder.back() == '/';
    return targetFolder + (separated ? "" : "/") + DestinationName(collectionPath);
}

bool CreateDestinationFolder(const std::string& destination, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directory(destination, ec);
    if (!ec && std::filesystem::is_directory(destination, ec)) return true;
    error = ec ? ec.message() : "not a folder";
    return false;
}

}  // namespace transfer
