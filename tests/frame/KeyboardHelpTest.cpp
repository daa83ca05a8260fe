// The keyboard help lists every folder key and every accelerator that does something, and Help
// offers it on F1.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "frame/FolderKeys.h"
#include "frame/KeyboardHelpDlg.h"
#include "resources/MainMenu.h"
#include "resources/ResourceIds.h"

namespace {

// Whether some row names `key` among its keys.
bool Listed(const std::vector<std::pair<wxString, wxString>>& rows, const wxString& key) {
    return std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        wxArrayString keys = wxSplit(row.first, ',');
        return std::any_of(keys.begin(), keys.end(), [&](const wxString& k) { return k.Strip(wxString::both) == key; });
    });
}

TEST(KeyboardHelp, ListsEveryKeyThatWorksOnce) {
    const auto rows = KeyboardHelpRows();
    for (const FolderKey& k : FolderKeyTable())
        EXPECT_TRUE(Listed(rows, wxAcceleratorEntry(wxACCEL_NORMAL, k.key).ToString())) << k.key;
    // Cut and the pane keys have nothing to act on: a key that does nothing is not offered.
    const int idle[] = {res::ID_EDIT_CUT, res::ID_NEXT_PANE, res::ID_PREV_PANE};
    for (const wxAcceleratorEntry& e : res::MainAcceleratorEntries()) {
        const bool works = std::find(std::begin(idle), std::end(idle), e.GetCommand()) == std::end(idle);
        EXPECT_EQ(Listed(rows, e.ToString()), works) << e.ToString();
    }
    for (const char* key : {"Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "Delete", "Shift+Delete", "Ctrl+C", "Ctrl+V", "Shift+Insert"})
        EXPECT_TRUE(Listed(rows, key)) << key;
    for (const char* key : {"Ctrl+X", "F6"}) EXPECT_FALSE(Listed(rows, key)) << key;
    EXPECT_TRUE(Listed(rows, "F1"));
    for (const char* key : {"F11", "+", "-", "1", "0", "Enter"}) EXPECT_TRUE(Listed(rows, key)) << key;
    // Keys of one action share its row; no action is listed twice, none without a name of its own.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].second.StartsWith("Command ")) << rows[i].first;
        for (std::size_t j = i + 1; j < rows.size(); ++j) EXPECT_NE(rows[i].second, rows[j].second);
    }
    const auto next = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.second.Contains("Next picture"); });
    ASSERT_NE(next, rows.end());
    EXPECT_EQ(wxSplit(next->first, ',').size(), 3u);
}

TEST(KeyboardHelp, HelpMenuOffersItOnF1) {
    std::unique_ptr<wxMenuBar> bar(res::CreateMainMenu());
    wxMenuItem* item = bar->FindItem(res::ID_KEYBOARD_SHORTCUTS);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), "Keyboard shortcuts");
    ASSERT_NE(item->GetAccel(), nullptr);
    EXPECT_EQ(item->GetAccel()->GetKeyCode(), WXK_F1);
    EXPECT_EQ(bar->GetMenu(bar->FindMenu("Help"))->FindItemByPosition(0)->GetId(), res::ID_APP_ABOUT);
}

}  // namespace
