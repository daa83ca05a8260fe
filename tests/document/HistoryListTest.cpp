#include "document/HistoryList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
    char op;           // 'A' add, 'B' back, 'F' forward, 'X' forget (the file went)
    std::string path;  // for add: what is added; for back/forward: what must come back
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> entries;
    int current;
    bool canBack, canForward;
};

const Case kCases[] = {
    {"FirstAdd", {{'A', "/a"}}, {"", "/a"}, 1, false, false},
    {"TwoAdds", {{'A', "/a"}, {'A', "/b"}}, {"", "/a", "/b"}, 2, true, false},
    {"BackToOldest", {{'A', "/a"}, {'A', "/b"}, {'B', "/a"}}, {"", "/a", "/b"}, 1, false, true},
    {"BackThenForward", {{'A', "/a"}, {'A', "/b"}, {'B', "/a"}, {'F', "/b"}}, {"", "/a", "/b"}, 2, true, false},
    {"ForwardAtEndStays", {{'A', "/a"}, {'F', ""}}, {"", "/a"}, 1, false, false},
    {"SameAsCurrentIgnored", {{'A', "/a"}, {'A', "/a"}}, {"", "/a"}, 1, false, false},
    {"OlderEntryRecordedAgain", {{'A', "/a"}, {'A', "/b"}, {'A', "/a"}}, {"", "/a", "/b", "/a"}, 3, true, false},
    {"CaseMatters", {{'A', "/a.jpg"}, {'A', "/A.JPG"}}, {"", "/a.jpg", "/A.JPG"}, 2, true, false},
    {"AddAfterBackDropsTheRest",
     {{'A', "/a"}, {'A', "/b"}, {'A', "/c"}, {'B', "/b"}, {'B', "/a"}, {'A', "/d"}},
     {"", "/a", "/d"}, 2, true, false},
    {"AddAfterBackOfTheSamePathKeepsAll",
     {{'A', "/a"}, {'A', "/b"}, {'B', "/a"}, {'A', "/a"}}, {"", "/a", "/b"}, 1, false, true},
    {"ForgetTheCurrentGoesToTheOneBefore",
     {{'A', "/a"}, {'A', "/b"}, {'A', "/c"}, {'X', "/c"}}, {"", "/a", "/b"}, 2, true, false},
    {"ForgetEveryShowingAndMergeWhatMeets",
     {{'A', "/a"}, {'A', "/x"}, {'A', "/a"}, {'A', "/x"}, {'A', "/b"}, {'B', "/x"}, {'X', "/x"}},
     {"", "/a", "/b"}, 1, false, true},
    {"ForgetTheOnlyOne", {{'A', "/a"}, {'X', "/a"}, {'B', ""}}, {""}, 0, false, false},
    {"ForgetThenAddStartsAfterTheOneBefore",
     {{'A', "/a"}, {'A', "/b"}, {'A', "/c"}, {'B', "/b"}, {'X', "/b"}, {'A', "/d"}}, {"", "/a", "/d"}, 2, true, false},
    {"ForgetAnotherKeepsTheCurrent",
     {{'A', "/a"}, {'A', "/b"}, {'A', "/c"}, {'X', "/a"}, {'B', "/b"}}, {"", "/b", "/c"}, 1, false, true},
};

class HistoryListTest : public ::testing::TestWithParam<Case> {};

TEST_P(HistoryListTest, Walk) {
    const Case& c = GetParam();
    CHistoryList history;
    for (const Step& s : c.steps) {
        switch (s.op) {
            case 'A': history.Add(s.path); break;
            case 'B': EXPECT_EQ(history.Back(), s.path); break;
            case 'F': EXPECT_EQ(history.Forward(), s.path); break;
            case 'X': history.Forget(s.path); break;
        }
    }
    EXPECT_EQ(history.Entries(), c.entries);
    EXPECT_EQ(history.Current(), c.current);
    EXPECT_EQ(history.CanGoBack(), c.canBack);
    EXPECT_EQ(history.CanGoForward(), c.canForward);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryListTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryList, TheAddThatMakes257EntriesTrimsTo240) {
    CHistoryList history;
    for (int i = 1; i <= 255; ++i) history.Add("/p" + std::to_string(i));
    ASSERT_EQ(history.Entries().size(), 256u);
    EXPECT_EQ(history.Entries().front(), "");

    history.Add("/p256");
    ASSERT_EQ(history.Entries().size(), 240u);
    EXPECT_EQ(history.Entries().front(), "/p17") << "the empty entry and the 16 oldest paths are gone";
    EXPECT_EQ(history.Entries().back(), "/p256");
    EXPECT_EQ(history.Current(), 239);

    // Back stops at index 1: the oldest remaining path is out of reach.
    while (history.CanGoBack()) history.Back();
    EXPECT_EQ(history.Current(), 1);
    EXPECT_EQ(history.Entries()[static_cast<size_t>(history.Current())], "/p18");
}

}  // namespace
