#include "document/DialogFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One run of the program: the folder is kept from step to step.
struct Step {
    const char* what;
    std::string chosen;  // a path chosen in a dialog first, when not empty
    std::string shown;
    std::string expected;
};

TEST(DialogStartFolder, ShownPictureElseLastUsed) {
    const Step steps[] = {
        {"nothing used yet: no folder", "", "", ""},
        {"a shown picture's folder", "", "/pictures/cats/tom.jpg", "/pictures/cats"},
        {"nothing shown: the shown picture's folder was the last used", "", "", "/pictures/cats"},
        {"a folder chosen, nothing shown: that folder", "/saved/copy.bmp", "", "/saved"},
        {"the shown picture wins over a choice", "/saved/other.png", "/pictures/dogs/rex.png", "/pictures/dogs"},
        {"bytes that are not UTF-8 stay as they are", "", "/old/\xe9t\xe9/a.jpg", "/old/\xe9t\xe9"},
        {"a bare name has no folder: the last one stays", "", "a.jpg", "/old/\xe9t\xe9"},
    };
    for (const Step& s : steps) {
        if (!s.chosen.empty()) document::RememberDialogChoice(s.chosen);
        EXPECT_EQ(document::DialogStartFolder(s.shown), s.expected) << s.what;
    }
}

}  // namespace
