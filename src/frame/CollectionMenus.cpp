#include "frame/CollectionMenus.h"

#include <wx/msgdlg.h>

#include <algorithm>

#include "document/PathText.h"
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

// A menu label is the text itself: "&" would make a mnemonic and a tab an accelerator.
wxString Label(std::string text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    wxString label = document::ShownName(text);
    label.Replace("&", "&&");
    return label;
}

// The entry AppendMenuItems made of item.
bool IsEntryOf(const wxMenuItem& entry, const collections::MenuItem& item) {
    using Kind = collections::MenuItem::Kind;
    switch (item.kind) {
        case Kind::Separator:
            return entry.IsSeparator();
        case Kind::Popup:
            return entry.IsSubMenu() && entry.GetItemLabel() == Label(item.text);
        case Kind::Command:
            return !entry.IsSeparator() && !entry.IsSubMenu() && entry.GetItemLabel() == Label(item.text) &&
                   entry.IsEnabled() == item.enabled && (item.command == 0 || entry.GetId() == item.command);
    }
    return false;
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

bool RefillSubmenus(wxMenu& menu, std::size_t keep, const std::vector<collections::MenuItem>& items) {
    if (menu.GetMenuItemCount() != keep + items.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!IsEntryOf(*menu.FindItemByPosition(keep + i), items[i])) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (wxMenu* submenu = menu.FindItemByPosition(keep + i)->GetSubMenu())
            ReplaceMenuItems(*submenu, 0, items[i].items);
    return true;
}

void ShowFolder(wxWindow* owner, const std::string& folder) {
    std::string error;
    if (platform::ShowFolderInFileManager(folder, error)) return;
    wxMessageBox(wxString::Format(res::kFolderNotOpened, document::ShownText(folder), document::ShownText(error)),
                 res::IDS_APP_TITLE.text, wxOK | wxICON_WARNING, owner);
}

}  // namespace frame
