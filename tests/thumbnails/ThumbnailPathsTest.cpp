#include <gtest/gtest.h>

#include "platform/ThumbnailPaths.h"

using platform::ThumbnailSize;

TEST(ThumbnailPaths, UriEscapesWhatAUriCannotHold) {
    static const struct {
        const char* path;
        const char* uri;
    } kCases[] = {
        {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
        {"/photos/summer day/a b.jpg", "file:///photos/summer%20day/a%20b.jpg"},
        {"/photos/\xc3\xa9t\xc3\xa9/\xe6\x97\xa5.jpg", "file:///photos/%C3%A9t%C3%A9/%E6%97%A5.jpg"},
        {"/old disk/\xe9t\xe9.jpg", "file:///old%20disk/%E9t%E9.jpg"},  // Latin-1 bytes, not UTF-8
        {"/x/100%#?[].jpg", "file:///x/100%25%23%3F%5B%5D.jpg"},
        {"/x/a-b_c.~d!$&'()*+,;=:@.jpg", "file:///x/a-b_c.~d!$&'()*+,%3B=:@.jpg"},  // GLib's choice for ';'
        {"relative/a.jpg", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(platform::ThumbnailUri(c.path), c.uri) << c.path;
}

TEST(ThumbnailPaths, FileNameIsTheUrisMd5) {
    // The well-known example name: the MD5 of file:///home/jens/photos/me.png.
    EXPECT_EQ(platform::ThumbnailFileName("file:///home/jens/photos/me.png"), "c6ee772d9e49320e97ec29a7eb5b1697.png");
}

TEST(ThumbnailPaths, SizesAndTheirFolders) {
    static const struct {
        int pixels;
        ThumbnailSize size;
        const char* folder;
    } kCases[] = {
        {1, ThumbnailSize::Normal, "normal"},     {128, ThumbnailSize::Normal, "normal"},
        {129, ThumbnailSize::Large, "large"},     {256, ThumbnailSize::Large, "large"},
        {400, ThumbnailSize::XLarge, "x-large"},  {1024, ThumbnailSize::XXLarge, "xx-large"},
        {5000, ThumbnailSize::XXLarge, "xx-large"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(platform::ThumbnailSizeFor(c.pixels), c.size) << c.pixels;
        EXPECT_STREQ(platform::ThumbnailFolderName(platform::ThumbnailSizeFor(c.pixels)), c.folder) << c.pixels;
    }
    EXPECT_EQ(platform::ThumbnailPixels(ThumbnailSize::Large), 256);
}

TEST(ThumbnailPaths, HomeFollowsXdgCacheHome) {
    ::setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(platform::ThumbnailsHome(), "/somewhere/cache/thumbnails");
    ::setenv("XDG_CACHE_HOME", "not/absolute", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(platform::ThumbnailsHome(), "/home/u/.cache/thumbnails");
}
