#include "frame/CollectionMenus.h"

#include <wx/msgdlg.h>

#include "platform/FileManager.h"
#include "resources/Strings.h"

namespace frame {
namespace {

// A stock id would bring its own label and accelerator (and the accelerator's key) to a list item.
constexpr bool OutsideStockIds(collections::CommandRange range) {
    return range.last() < wxID_LOWEST || range.first > wxID_HIGHEST;
}
static_assert(OutsideStockIds(collections::kScanCommands) && OutsideStockIds(collections::kImageCommands) &&
              OutsideStockIds(collections::kCollectionCommands));

// A menu label is the text itself: "&" would make a mnemonic and a tab an accelerator. A name
// that is not UTF-8 is shown byte by byte rather than as nothing.
wxString Label(const std::string& text) {
    wxString label = wxString::FromUTF8(text);
    if (label.empty() && !text.empty()) label = wxString(text.c_str(), wxConvISO8859_1);
    label.Replace("&", "&&");
    label.Replace("\t", " ");
    return label;
}

}  // namespace

void AppendMenuItems(wxMenu& menu, const std::vector<collections::MenuItem>& items) {
    using Kind = collections::MenuItem::Kind;
    for (const collections::MenuItem& item : items) {
        switch (item.kind) {
            case Kind::Separator:
                menu.AppendSeparator();
                break;
            case Kind::Popup: {
                auto* popup = new wxMenu;
                AppendMenuItems(*popup, item.items);
                menu.AppendSubMenu(popup, Label(item.text));
                break;
            }
            case Kind::Command:
                menu.Append(item.command ? item.command : wxID_ANY, Label(item.text))->Enable(item.enabled);
                break;
        }
    }
}

void ReplaceMenuItems(wxMenu& menu, std::size_t keep, const std::vector<collections::MenuItem>& items) {
    while (menu.GetMenuItemCount() > keep) menu.Destroy(menu.FindItemByPosition(keep));
    AppendMenuItems(menu, items);
}

void ShowFolder(wxWindow* owner, const std::string& folder) {
    std::string error;
    if (platform::ShowFolderInFileManager(folder, error)) return;
    wxMessageBox(wxString::Format(res::kFolderNotOpened, wxString::FromUTF8(folder), wxString::FromUTF8(error)),
                 res::IDS_APP_TITLE.text, wxOK | wxICON_WARNING, owner);
}

}  // namespace frame
