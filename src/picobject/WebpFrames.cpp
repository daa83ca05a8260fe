// An animated WebP's frames: the facts from libwebp's demuxer, the frames composed on the
// canvas by its animation decoder.
#include <algorithm>
#include <memory>
#include <string>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picobject/AnimationReaders.h"
#include "picobject/DecodeFailure.h"

namespace picobject {

namespace {

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

class WebpFrames : public FrameReader {
public:
    explicit WebpFrames(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    ImageError Open() {
        WebPBitstreamFeatures features;
        if (WebPGetFeatures(m_bytes.data(), m_bytes.size(), &features) != VP8_STATUS_OK)
            return Corrupt(Format::Webp, "libwebp cannot read the header");
        // The canvas decides before libwebp makes any buffer of its own.
        if (ImageError e = CheckLimit(Format::Webp, static_cast<std::uint64_t>(features.width),
                                      static_cast<std::uint64_t>(features.height));
            !e.ok())
            return e;
        const WebPData data{m_bytes.data(), m_bytes.size()};
        std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
        if (!demux) return Corrupt(Format::Webp, "the animation's chunks cannot be read");
        m_facts.format = Format::Webp;
        m_facts.width = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
        m_facts.height = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
        m_facts.plays = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_LOOP_COUNT));
        if (!(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG)) m_facts.plays = 1;
        WebPIterator frame;
        if (WebPDemuxGetFrame(demux.get(), 1, &frame)) {
            do {
                m_facts.frames.push_back({frame.x_offset, frame.y_offset, frame.width, frame.height, frame.duration,
                                          frame.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND ? Disposal::Background
                                                                                               : Disposal::Keep});
            } while (WebPDemuxNextFrame(&frame));
            WebPDemuxReleaseIterator(&frame);
        }
        if (m_facts.frames.empty()) return Corrupt(Format::Webp, "the file holds no frame");

        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options)) return Unsupported(Format::Webp, "libwebp's animation reader is too old");
        options.color_mode = MODE_BGRA;
        options.use_threads = 0;
        m_decoder.reset(WebPAnimDecoderNew(&data, &options));
        if (!m_decoder) return Corrupt(Format::Webp, "the animation's frames cannot be read");
        return {};
    }

    ImageError Next(Image& frame) override {
        if (!WebPAnimDecoderHasMoreFrames(m_decoder.get())) WebPAnimDecoderReset(m_decoder.get());
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(m_decoder.get(), &canvas, &timestamp) || !canvas)
            return Corrupt(Format::Webp, "a frame cannot be decoded");
        Image image;
        if (ImageError e = Allocate(image, Format::Webp, m_facts.width, m_facts.height, 32, false); !e.ok()) return e;
        const std::size_t rowBytes = 4 * static_cast<std::size_t>(image.width);
        for (int y = 0; y < image.height; ++y)
            std::copy(canvas + rowBytes * static_cast<std::size_t>(y), canvas + rowBytes * static_cast<std::size_t>(y + 1),
                      image.row(y));
        image.source = Format::Webp;
        frame = std::move(image);
        return {};
    }

private:
    std::vector<std::uint8_t> m_bytes;  // read in place by the decoder
    std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> m_decoder;
};

}  // namespace

Result<std::unique_ptr<FrameReader>> OpenWebpFrames(std::vector<std::uint8_t> bytes) {
    auto reader = std::make_unique<WebpFrames>(std::move(bytes));
    if (ImageError e = reader->Open(); !e.ok()) return e;
    return std::unique_ptr<FrameReader>(std::move(reader));
}

}  // namespace picobject
