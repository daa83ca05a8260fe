#include "frame/FirstSize.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    wxSize around, workArea, expected;
};

TEST(FirstClientSize, FitsTheWorkAreaWithWhatLiesAround) {
    const wxSize wanted(800, 600);
    const Case cases[] = {
        {"room to spare: the wanted size", {0, 90}, {1280, 1024}, {800, 600}},
        {"exactly room", {10, 110}, {810, 710}, {800, 600}},
        {"640 x 480, bars only", {0, 90}, {640, 480}, {640, 390}},
        {"640 x 480, bars and borders", {12, 120}, {640, 480}, {628, 360}},
        {"only too low", {0, 90}, {1280, 600}, {800, 510}},
        {"only too narrow", {0, 90}, {700, 1024}, {700, 600}},
        {"a work area below the bars: at least a pixel high", {0, 90}, {40, 60}, {40, 1}},
        {"an empty work area", {0, 90}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstClientSize(wanted, c.around, c.workArea), c.expected) << c.what;
}

}  // namespace
