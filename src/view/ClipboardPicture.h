#pragma once
// The shown picture as the clipboard offers it: PNG, what Linux programs paste, and BMP, the
// library's own block for programs that take device-independent bitmaps.
//
// Copying takes a copy of the picture as it is now and starts its PNG on a worker thread, so the
// window goes on at once; a paste that comes first waits for the worker. The BMP is written when
// a paste asks for it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "picobject/Image.h"
#include "picobject/PicObject.h"

namespace view {

inline constexpr char kPngFormat[] = "image/png";
inline constexpr char kBmpFormat[] = "image/bmp";

class ClipboardPicture {
public:
    // Makes the PNG; gives up with nothing when `stop` turns true.
    using PngEncoder = std::function<std::vector<std::uint8_t>(const picobject::Image&, const std::atomic<bool>& stop)>;
    // EncodePng on every core.
    static PngEncoder FastPng();

    // None when nothing is loaded or there is no memory for the copy.
    static std::shared_ptr<ClipboardPicture> Prepare(PicHandle h, PngEncoder encode = FastPng());
    // Stops a PNG under way and waits for the worker.
    ~ClipboardPicture();
    ClipboardPicture(const ClipboardPicture&) = delete;
    ClipboardPicture& operator=(const ClipboardPicture&) = delete;

    // The PNG, waiting for the worker when it is not done; empty when it could not be made.
    const std::vector<std::uint8_t>& Png();
    // The copy as a BMP file, as GetDib gives it: the 14-byte file header, then the packed DIB.
    std::vector<std::uint8_t> Bmp() const;

private:
    ClipboardPicture() = default;

    picobject::Image m_copy;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;  // guards m_done and m_png until m_done
    std::condition_variable m_doneChanged;
    bool m_done = false;
    std::vector<std::uint8_t> m_png;
    std::thread m_worker;
};

}  // namespace view
