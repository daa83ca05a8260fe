#pragma once
// The view's background loader: decodes the latest requested file on a worker thread.
//
// Requests collapse: a request made while a load runs replaces the waiting path, so the worker
// makes exactly one more pass, with the latest path. Each pass decodes into a fresh image object;
// the window thread adopts it (AdoptLoaded) when told the pass is done, so painting and commands
// never see a half-decoded picture and never wait for a decode. Only the window thread touches
// m_hImage.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "document/DecodedCache.h"
#include "picobject/PicObject.h"
#include "platform/AutoResetEvent.h"

class CImageLoader {
public:
    struct PassResult {
        bool failed = false;  // the file could not be read, or the library failed
    };
    // Called on the worker thread after every pass; hands the news to the window thread.
    using Target = std::function<void(const PassResult&)>;
    // Reads a file into an object; 0 when it cannot. The library's Load unless a test says else.
    using Decoder = std::function<int(PicHandle, const std::string&)>;

    explicit CImageLoader(Decoder decoder = {});
    virtual ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    // A non-empty target replaces the current one. Without any target the request is dropped.
    // Always returns 1.
    int RequestLoad(const std::string& path, Target target = {});

    // Window thread: swaps the last finished pass's picture in. False when there was none.
    bool AdoptLoaded();

    // The path of the last request: the file shown, or about to be shown.
    std::string Path() const;
    // "Error loading image" (with the library's reason after a colon when it gave one) or
    // "Library error" after a failed pass.
    std::string Error() const;

    // Window thread: "Shown reduced to 1/2: 20000 x 20000 is larger than ..." while the shown
    // picture is a reduction of its file; else empty.
    std::string ReducedNote() const;

    PicHandle m_hImage;                  // the shown picture (window thread only)
    std::atomic<int> m_bLoading{0};      // 1 during a pass
    std::atomic<int> m_bError{0};        // 1 when the last pass failed

private:
    void LoaderThreadProc();

    Decoder m_decode;
    document::DecodedCache m_cache;  // the worker's: Back and Forward come back without a decode
    platform::AutoResetEvent m_evRequest;
    std::atomic<bool> m_quit{false};
    mutable std::mutex m_mutex;  // guards the members below
    std::string m_strPath;
    std::string m_strError;
    Target m_target;
    PicHandle m_hLoaded = nullptr;  // finished, not yet adopted
    std::thread m_worker;
};
