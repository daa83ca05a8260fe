#include "document/OpenFailure.h"

#include <cerrno>

#include "resources/Strings.h"

namespace document {

std::string OpenFailureMessage(const std::string& path, const platform::RegularFile& file) {
    std::string text;
    if (file.Problem() == platform::FileProblem::Missing)
        text = res::kFileNotFound;
    else if (file.Problem() == platform::FileProblem::NotRegular)
        text = res::kNotAPictureFile;
    else if (file.Error() == EACCES || file.Error() == EPERM)
        text = res::kFileAccessDenied;
    else
        return std::string(res::kFailedToOpenDoc) + " " + path + ": " + platform::DescribeProblem(file);
    text.replace(text.find("%1"), 2, path);
    return text;
}

}  // namespace document
