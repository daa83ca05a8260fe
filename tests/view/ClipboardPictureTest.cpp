// What "Copy to clipboard" hands over: a PNG of the picture as it was when copied, made on a
// worker, and the library's BMP block, whose packed DIB (the block without its 14-byte file
// header) Windows programs take.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "picobject/Image.h"
#include "picobject/ImageFile.h"
#include "picobject/PicObject.h"
#include "support/TempFolder.h"
#include "view/ClipboardPaste.h"
#include "view/ClipboardPicture.h"

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

using Picture = std::unique_ptr<PicObject, decltype(&DeleteImageObject)>;

class ClipboardPictureTest : public testing::Test {
protected:
    // A picture of width x height at bits (8 or 24) whose pixels differ along both axes.
    Picture Make(int width, int height, int bits) {
        picobject::Image picture;
        picture.Allocate(width, height, bits);
        if (bits == 8)
            for (int i = 0; i < 5; ++i)
                picture.palette.push_back({static_cast<std::uint8_t>(50 * i), 99, static_cast<std::uint8_t>(200 - 40 * i)});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (bits == 8) {
                    picture.row(y)[x] = static_cast<std::uint8_t>((x + 2 * y) % 5);
                } else {
                    std::uint8_t* p = picture.row(y) + x * 3;
                    p[0] = static_cast<std::uint8_t>(y);
                    p[1] = 40;
                    p[2] = static_cast<std::uint8_t>(x);
                }
            }
        picture.source = bits == 8 ? picobject::Format::Gif : picobject::Format::Bmp;
        const std::string path = m_folder / (bits == 8 ? "p.gif" : "p.bmp");
        EXPECT_TRUE(picobject::SaveImageFile(path, picture, {}));
        return Picture(InitImageObject(path.c_str(), nullptr, -1, -1), &DeleteImageObject);
    }

    TempFolder m_folder;
};

TEST_F(ClipboardPictureTest, TheBmpIsTheLibrarysBlockAndItsDibIsFourteenBytesShorter) {
    struct Case {
        int width, height, bits, colours;
    };
    for (const Case c : {Case{300, 200, 24, 0}, Case{31, 7, 8, 5}}) {
        const Picture h = Make(c.width, c.height, c.bits);
        const auto offered = view::ClipboardPicture::Prepare(h.get());
        ASSERT_TRUE(offered) << c.bits;
        const std::vector<std::uint8_t> bmp = offered->Bmp();
        EXPECT_EQ(bmp, GetDib(h.get()));
        ASSERT_GT(bmp.size(), 54u);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        // The packed DIB: its info header, colour table and rows, and nothing else.
        const std::size_t dib = bmp.size() - 14;
        EXPECT_EQ(U32(bmp, 14), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(U32(bmp, 18), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(U32(bmp, 22), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(bmp[28], c.bits);
        const std::size_t colours = c.bits == 8 ? (U32(bmp, 46) ? U32(bmp, 46) : 256u) : 0u;
        EXPECT_GE(colours, static_cast<std::size_t>(c.colours));
        EXPECT_EQ(dib, 40 + 4 * colours + picobject::Image::StrideFor(c.width, c.bits) * c.height);
        EXPECT_EQ(U32(bmp, 10), 14 + 40 + 4 * colours) << "the pixels follow the colour table";
    }
}

// Changed after the copy (as the next operation does), the picture offered stays as it was.
TEST_F(ClipboardPictureTest, ThePngAndTheBmpHoldThePictureAsItWasWhenCopied) {
    const Picture h = Make(300, 200, 24);
    ASSERT_TRUE(Rotate(h.get(), 90));
    const std::vector<std::uint8_t> dibThen = GetDib(h.get());
    const Picture then(CopyImageObject(h.get()), &DeleteImageObject);
    const auto offered = view::ClipboardPicture::Prepare(h.get());
    ASSERT_TRUE(offered);
    ASSERT_TRUE(Invert(h.get()));

    const std::vector<std::uint8_t>& png = offered->Png();
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage pasted;
    wxPNGHandler handler;
    ASSERT_TRUE(handler.LoadFile(&pasted, stream, false));
    ASSERT_EQ(pasted.GetWidth(), 200);
    ASSERT_EQ(pasted.GetHeight(), 300);
    const picobject::Image& copied = *GetPicture(then.get());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 299}, std::pair{123, 45}}) {
        const std::uint8_t* p = copied.row(y) + x * 3;
        EXPECT_EQ(pasted.GetRed(x, y), p[2]) << x << "," << y;
        EXPECT_EQ(pasted.GetGreen(x, y), p[1]);
        EXPECT_EQ(pasted.GetBlue(x, y), p[0]);
    }
    EXPECT_EQ(offered->Bmp(), dibThen);
    EXPECT_NE(offered->Bmp(), GetDib(h.get()));
}

TEST_F(ClipboardPictureTest, NothingLoadedOffersNothing) {
    EXPECT_FALSE(view::ClipboardPicture::Prepare(nullptr));
    const Picture empty(InitImageObject(), &DeleteImageObject);
    EXPECT_FALSE(view::ClipboardPicture::Prepare(empty.get()));
}

// An encoder the test holds back until it lets it go, or until it is told to stop.
class HeldEncoder {
public:
    view::ClipboardPicture::PngEncoder Encoder() {
        return [this](const picobject::Image& picture, const std::atomic<bool>& stop) {
            std::unique_lock lock(m_mutex);
            m_started = true;
            m_changed.notify_all();
            // Polled: the stop flag is not this mutex's to wait on.
            while (!m_released && !stop) m_changed.wait_for(lock, std::chrono::milliseconds(5));
            m_sawStop = stop;
            if (stop) return std::vector<std::uint8_t>();
            return std::vector<std::uint8_t>(static_cast<std::size_t>(picture.width), 7);
        };
    }
    void WaitUntilStarted() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_started; });
    }
    bool Running() {
        std::lock_guard lock(m_mutex);
        return m_started && !m_released;
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool SawStop() {
        std::lock_guard lock(m_mutex);
        return m_sawStop;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false, m_released = false, m_sawStop = false;
};

// The copy returns while the PNG is still being made; a paste asking for it meanwhile waits and
// gets it.
TEST_F(ClipboardPictureTest, ThePngIsMadeOnAWorkerAndAPasteWaitsForIt) {
    const Picture h = Make(300, 200, 24);
    HeldEncoder held;
    const auto offered = view::ClipboardPicture::Prepare(h.get(), held.Encoder());
    ASSERT_TRUE(offered);
    held.WaitUntilStarted();
    EXPECT_TRUE(held.Running()) << "Prepare returned before the PNG was made";
    EXPECT_EQ(offered->Bmp(), GetDib(h.get())) << "the BMP does not wait for the PNG";

    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.Release();
    });
    EXPECT_EQ(offered->Png(), std::vector<std::uint8_t>(300, 7));
    letGo.join();
}

// A second copy replaces the first on the clipboard, which lets the first go while its PNG may
// still be under way: the worker is stopped, not waited out.
TEST_F(ClipboardPictureTest, LettingGoStopsAPngUnderWay) {
    const Picture h = Make(300, 200, 24);
    HeldEncoder held;
    auto offered = view::ClipboardPicture::Prepare(h.get(), held.Encoder());
    ASSERT_TRUE(offered);
    held.WaitUntilStarted();
    offered.reset();
    EXPECT_TRUE(held.SawStop());
}

TEST_F(ClipboardPictureTest, AFailedPngOffersNoPngButTheBmpStill) {
    const Picture h = Make(30, 20, 24);
    const view::ClipboardPicture::PngEncoder failures[] = {
        [](const picobject::Image&, const std::atomic<bool>&) { return std::vector<std::uint8_t>(); },
        [](const picobject::Image&, const std::atomic<bool>&) -> std::vector<std::uint8_t> { throw std::bad_alloc(); },
    };
    for (const auto& failure : failures) {
        const auto offered = view::ClipboardPicture::Prepare(h.get(), failure);
        ASSERT_TRUE(offered);
        EXPECT_TRUE(offered->Png().empty());
        EXPECT_EQ(offered->Bmp(), GetDib(h.get()));
    }
}

}  // namespace

// What a paste takes: a bare DIB, as programs speaking the Windows clipboard offer image/bmp,
// gets the file header that says where its pixels start; a whole BMP and other bytes stay as
// they are.
TEST(ClipboardPaste, ABareDibGetsItsFileHeader) {
    // Our own BMPs: a 40-byte header (24 bits), with a palette (8 bits), a 108-byte one (32 bits).
    for (int bits : {24, 8, 32}) {
        picobject::Image image;
        if (bits == 8) image.palette.assign(256, picobject::Rgb{9, 8, 7});
        ASSERT_TRUE(image.Allocate(5, 3, bits));
        for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7);
        std::vector<std::uint8_t> bmp;
        ASSERT_TRUE(picobject::EncodeImage(image, picobject::Format::Bmp, {}, bmp));
        const std::vector<std::uint8_t> dib(bmp.begin() + 14, bmp.end());
        EXPECT_EQ(view::WithBmpFileHeader(dib), bmp) << bits << " bits";
        EXPECT_EQ(view::WithBmpFileHeader(bmp), bmp) << "a whole file stays, " << bits << " bits";
    }
    // A 40-byte header with BI_BITFIELDS: its three masks come before the pixels.
    std::vector<std::uint8_t> fields(40 + 12 + 8, 0);
    fields[0] = 40;
    fields[4] = fields[8] = 2;   // 2 x 2
    fields[12] = 1;              // planes
    fields[14] = 16;             // bits
    fields[16] = 3;              // BI_BITFIELDS
    const std::vector<std::uint8_t> file = view::WithBmpFileHeader(fields);
    ASSERT_EQ(file.size(), fields.size() + 14);
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 10), 14u + 40 + 12);
    const std::vector<std::uint8_t> words(64, 'a');
    EXPECT_EQ(view::WithBmpFileHeader(words), words);
}
