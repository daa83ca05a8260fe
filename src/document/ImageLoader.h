#pragma once
// The view's background loader: decodes the latest requested file on a worker thread.
//
// Requests collapse: a request made while a load runs replaces the waiting path, so the worker
// makes exactly one more pass, with the latest path. Each pass decodes into a fresh image object;
// the window thread adopts it (AdoptLoaded) when told the pass is done, so painting and commands
// never see a half-decoded picture and never wait for a decode. Only the window thread touches
// m_hImage; a changed picture takes its place through ReplaceShown.
//
// Pictures shown before, and files read ahead, are kept decoded (DecodedCache, two pictures
// besides the shown one), so going back or on to them needs no decode.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "document/DecodedCache.h"
#include "picobject/Image.h"
#include "picobject/PicObject.h"

class CImageLoader {
public:
    struct PassResult {
        bool failed = false;   // the file could not be read, or the library failed
        bool preview = false;  // a quick look at the file: its full picture follows
    };
    // Called after every pass (on the worker thread, or on the caller's when the request was
    // served at once from what was kept); hands the news to the window thread.
    using Target = std::function<void(const PassResult&)>;
    // Reads a file into an object; 0 when it cannot. The library's Load unless a test says else.
    using Decoder = std::function<int(PicHandle, const std::string&)>;
    // Reads a quick look at a file for a window; 0 when there is none. The library's LoadPreview.
    using PreviewDecoder = std::function<int(PicHandle, const std::string&, int, int, bool)>;
    // The window a picture is shown in: fitted into it, or at actual size from its top; {0, 0}
    // for no quick look.
    struct Box {
        int width;
        int height;
        bool actualSize;
        friend bool operator==(const Box&, const Box&) = default;
    };

    // Makes the picture as a window draws it (fitted into the window, or at its very size when
    // actualSize is set: a zoom); run by the worker, so that the window thread never resamples
    // a whole picture.
    using DisplayCopyMaker = std::function<picobject::Image(const picobject::Image& picture, Box window)>;

    explicit CImageLoader(Decoder decoder = {}, PreviewDecoder preview = {});
    virtual ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    // A non-empty target replaces the current one. Without any target the request is dropped.
    // With a window, a JPEG much larger than it is first shown as a quick look (a pass with
    // `preview`: fitted, decoded at a reduced scale; at actual size, the rows the window shows),
    // then in full. Always returns 1.
    int RequestLoad(const std::string& path, Target target = {}, Box window = {0, 0, false});
    // Decodes path when no request waits, and keeps it for a later request: the file named on
    // the command line while the window is built, the slide show's next picture. A request for
    // another file drops a read-ahead not begun yet. With a window, the quick look for it comes
    // first: a request for the file at actual size meanwhile shows it at once, and the full
    // picture read ahead follows as that request's.
    void ReadAhead(const std::string& path, Box window = {0, 0, false});

    // Set by the view before its first request.
    void SetDisplayCopyMaker(DisplayCopyMaker make);
    // Window thread: the shown picture is wanted as the maker makes it for window (a fitted
    // window resized, a zoom out); the worker makes it and then calls `made` (on the worker), and
    // the window thread takes it with AdoptDisplayCopy. The latest wish wins.
    void RequestDisplayCopy(Box window, std::function<void()> made);
    // Window thread: the copy RequestDisplayCopy made becomes DisplayCopy. False when there was
    // none, or it was of a picture shown before.
    bool AdoptDisplayCopy();

    // Window thread: swaps the last finished pass's picture in. False when there was none.
    bool AdoptLoaded();
    // Window thread: the shown picture as the fitted window of its request draws it, made by the
    // worker; null when there is none (at actual size, or the picture changed since).
    const picobject::Image* DisplayCopy() const { return m_shownDisplay.empty() ? nullptr : &m_shownDisplay; }
    // Window thread: the shown picture is a quick look, and its full picture is on the way.
    bool FullPictureComing() const;
    // Window thread: waits for the full picture FullPictureComing promised; true when it is
    // there to adopt.
    bool WaitForFullPicture();
    // Window thread: the request's full picture is not on screen yet; it may be decoded already
    // while its quick look still shows.
    bool Busy() const { return m_bLoading || FullPictureComing(); }
    // Window thread: changed (an operation's result) replaces the shown picture, which is then
    // no longer its file's and is not kept.
    void ReplaceShown(PicHandle changed);
    // Window thread: as ReplaceShown, but the picture taken off the screen is the caller's.
    PicHandle ExchangeShown(PicHandle changed);
    // Window thread, no load under way (not Busy): nothing is shown any more (the shown file
    // went, and no other took its place).
    void ShowNothing();

    // Window thread: a picture of no file (one pasted) takes the screen, and the loader's; its
    // path is empty until it is saved. A load under way is dropped.
    void ShowUnsaved(PicHandle picture);

    // Window thread: the shown picture was written to path (Save As), so it is that file's
    // picture now; the file it came from opens from its own bytes again.
    void ShownSavedAs(const std::string& path);
    // Window thread: the shown picture's file was renamed or moved to path; it is still its file.
    void ShownFileMoved(const std::string& path);

    // The path of the last request: the file shown, or about to be shown.
    std::string Path() const;
    // "Error loading image" (with the library's reason after a colon when it gave one) or
    // "Library error" after a failed pass.
    std::string Error() const;

    // Window thread: "Shown reduced to 1/2: 20000 x 20000 is larger than ..." while the shown
    // picture is a reduction of its file; else empty.
    std::string ReducedNote() const;

    PicHandle m_hImage;                  // the shown picture (window thread only)
    std::atomic<int> m_bLoading{0};      // 1 from a request until its full picture is decoded
    std::atomic<int> m_bError{0};        // 1 when the last pass failed

private:
    // A decoded picture and where it came from.
    struct Decoded {
        PicHandle picture = nullptr;
        std::string path;
        std::optional<document::FileIdentity> file;  // none: not its file's picture as decoded
        bool preview = false;
        picobject::Image display;  // see DisplayCopy
    };
    void LoaderThreadProc();
    void ServeRequest(const std::string& path, Box window, std::unique_lock<std::mutex>& lock);
    void ReadAheadPass(const std::string& path, Box window, std::unique_lock<std::mutex>& lock);
    // The read-ahead's quick look as the waiting request's, when it is for it.
    void DeliverAheadQuickLook(std::unique_lock<std::mutex>& lock);
    void DisplayCopyPass(std::unique_lock<std::mutex>& lock);
    // Before the shown picture is replaced: the worker no longer reads it, and no copy of it is
    // pending.
    void ReleaseShown(std::unique_lock<std::mutex>& lock);
    Decoded TakeKept(const std::string& path);
    Decoded DecodeFile(const std::string& path, std::optional<std::string>& error);
    // Gives decoded its display copy for a fitted window, when a maker is set.
    void MakeDisplayCopy(Decoded& decoded, Box window, std::unique_lock<std::mutex>& lock);
    // Hands a pass's picture to the window thread and tells the target.
    void Deliver(Decoded decoded, std::optional<std::string> error, std::unique_lock<std::mutex>& lock);
    void Discard(Decoded& decoded);

    Decoder m_decode;
    PreviewDecoder m_preview;
    mutable std::mutex m_mutex;  // guards the members below
    std::condition_variable m_wake;    // a request, a read-ahead or the end
    std::condition_variable m_passEnd;
    bool m_quit = false;
    bool m_requestWaiting = false;
    bool m_passRunning = false;  // a request's pass
    bool m_dropPass = false;  // the pass under way ends unseen: a pasted picture came after its request
    std::string m_strPath;
    Box m_window{0, 0, false};
    std::string m_readAhead;  // waiting, empty when none
    Box m_readAheadWindow{0, 0, false};
    std::string m_strError;
    Target m_target;
    Decoded m_loaded;  // finished, not yet adopted
    Decoded m_ahead;   // read ahead for the request that came meanwhile, whatever its size
    Decoded m_aheadQuick;  // the quick look of the picture being read ahead
    Decoded m_shown;   // what m_hImage came from
    picobject::Image m_shownDisplay;
    DisplayCopyMaker m_makeDisplayCopy;
    std::optional<Box> m_displayWanted;  // RequestDisplayCopy's window, not begun
    std::optional<Box> m_displayMaking;  // while the worker reads the shown picture for it
    std::optional<Box> m_displayMadeFor;  // what m_madeDisplay was made for
    std::function<void()> m_displayMade;
    picobject::Image m_madeDisplay;  // made for the shown picture, not yet adopted
    document::DecodedCache m_cache;
    std::thread m_worker;
};
