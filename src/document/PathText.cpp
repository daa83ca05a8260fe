#include "document/PathText.h"

#include <wx/strconv.h>

#include "platform/TextEncoding.h"

namespace document {

wxString PathToWx(std::string_view path) { return wxString(path.data(), *wxConvFileName, path.size()); }

std::string PathFromWx(const wxString& path) {
    const wxCharBuffer bytes = path.mb_str(*wxConvFileName);
    return std::string(bytes.data(), bytes.length());
}

wxString ShownText(std::string_view text) { return wxString::FromUTF8(platform::ShownText(text)); }

wxString ShownName(std::string_view path) { return wxString::FromUTF8(platform::OneLineText(path)); }

std::string PathInBox(const wxString& text, const std::string& given) {
    return text == ShownText(given) ? given : PathFromWx(text);
}

}  // namespace document
