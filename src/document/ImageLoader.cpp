#include "document/ImageLoader.h"

#include <exception>
#include <utility>

namespace {

constexpr const char* kErrorLoading = "Error loading image";
constexpr const char* kLibraryError = "Library error";

// "Error loading image: 20000 x 20000 is larger than ..." when the library said why.
std::string WithReason(const char* error, const char* reason) {
    return *reason ? std::string(error) + ": " + reason : std::string(error);
}

int LibraryLoad(PicHandle h, const std::string& path) { return Load(h, path.c_str(), nullptr, -1, -1); }

int LibraryPreview(PicHandle h, const std::string& path, int width, int height, bool actualSize) {
    return LoadPreview(h, path.c_str(), width, height, actualSize ? 1 : 0);
}

// Null when even an empty object cannot be had; the shown picture then stays.
PicHandle EmptyObject() noexcept {
    try {
        return InitImageObject();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Null when there is no quick look to be had, the library failing included: the full decode
// then tells.
PicHandle QuickLook(const CImageLoader::PreviewDecoder& preview, const std::string& path, CImageLoader::Box window) {
    PicHandle quick = nullptr;
    try {
        quick = InitImageObject();
        if (preview(quick, path, window.width, window.height, window.actualSize)) return quick;
    } catch (const std::exception&) {
    }
    if (quick) DeleteImageObject(quick);
    return nullptr;
}

bool Fitted(CImageLoader::Box window) { return window.width > 0 && window.height > 0 && !window.actualSize; }

}  // namespace

CImageLoader::CImageLoader(Decoder decoder, PreviewDecoder preview)
    : m_hImage(InitImageObject()),
      m_decode(decoder ? std::move(decoder) : Decoder(LibraryLoad)),
      m_preview(preview ? std::move(preview) : PreviewDecoder(LibraryPreview)) {
    m_worker = std::thread(&CImageLoader::LoaderThreadProc, this);
}

CImageLoader::~CImageLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_worker.join();
    Discard(m_loaded);
    Discard(m_ahead);
    Discard(m_aheadQuick);
    DeleteImageObject(m_hImage);
}

void CImageLoader::Discard(Decoded& decoded) {
    if (decoded.picture) DeleteImageObject(decoded.picture);
    decoded = {};
}

int CImageLoader::RequestLoad(const std::string& path, Target target, Box window) {
    {
        std::unique_lock lock(m_mutex);
        if (target) m_target = std::move(target);
        if (!m_target) return 1;
        m_strPath = path;
        m_window = window;
        if (m_readAhead != path) m_readAhead.clear();
        m_bLoading = 1;
        // Kept, and no older pass left to overtake it: served on the spot, unless a fitted
        // window needs its display copy made first.
        if (!m_passRunning && !m_requestWaiting && !Fitted(window)) {
            if (Decoded kept = TakeKept(path); kept.picture) {
                m_passRunning = true;
                Deliver(std::move(kept), std::nullopt, lock);
                return 1;
            }
        }
        m_requestWaiting = true;
        DeliverAheadQuickLook(lock);
    }
    m_wake.notify_all();
    return 1;
}

void CImageLoader::SetDisplayCopyMaker(DisplayCopyMaker make) {
    std::lock_guard lock(m_mutex);
    m_makeDisplayCopy = std::move(make);
}

void CImageLoader::RequestDisplayCopy(Box window, std::function<void()> made) {
    {
        std::lock_guard lock(m_mutex);
        if (m_displayMaking == window || m_displayMadeFor == window) return;
        m_displayWanted = window;
        m_displayMade = std::move(made);
    }
    m_wake.notify_all();
}

bool CImageLoader::AdoptDisplayCopy() {
    std::lock_guard lock(m_mutex);
    if (m_madeDisplay.empty()) return false;
    m_shownDisplay = std::exchange(m_madeDisplay, {});
    m_displayMadeFor.reset();
    return true;
}

void CImageLoader::ReleaseShown(std::unique_lock<std::mutex>& lock) {
    m_passEnd.wait(lock, [this] { return !m_displayMaking; });
    m_displayWanted.reset();
    m_displayMadeFor.reset();
    m_madeDisplay = {};
}

void CImageLoader::ReadAhead(const std::string& path, Box window) {
    {
        std::lock_guard lock(m_mutex);
        m_readAhead = path;
        m_readAheadWindow = window;
    }
    m_wake.notify_all();
}

bool CImageLoader::AdoptLoaded() {
    std::unique_lock lock(m_mutex);
    if (!m_loaded.picture) return false;
    ReleaseShown(lock);
    // The picture leaving the screen is kept for a return, when it is still its file's.
    if (m_shown.file && !m_shown.preview && m_shown.path != m_loaded.path)
        m_cache.Keep(m_shown.path, *m_shown.file, m_hImage);
    else
        DeleteImageObject(m_hImage);
    m_hImage = m_loaded.picture;
    m_shownDisplay = std::move(m_loaded.display);
    m_shown = std::exchange(m_loaded, {});
    return true;
}

bool CImageLoader::FullPictureComing() const {
    std::lock_guard lock(m_mutex);
    return m_shown.preview && m_shown.path == m_strPath;
}

bool CImageLoader::WaitForFullPicture() {
    std::unique_lock lock(m_mutex);
    if (!m_shown.preview || m_shown.path != m_strPath) return false;
    m_passEnd.wait(lock, [this] { return m_quit || !m_passRunning || (m_loaded.picture && !m_loaded.preview); });
    return m_loaded.picture && !m_loaded.preview && m_loaded.path == m_shown.path;
}

void CImageLoader::ReplaceShown(PicHandle changed) { DeleteImageObject(ExchangeShown(changed)); }

PicHandle CImageLoader::ExchangeShown(PicHandle changed) {
    std::unique_lock lock(m_mutex);
    ReleaseShown(lock);
    const PicHandle before = std::exchange(m_hImage, changed);
    m_shownDisplay = {};
    m_shown.file.reset();
    m_shown.preview = false;
    return before;
}

void CImageLoader::ShowNothing() {
    std::unique_lock lock(m_mutex);
    ReleaseShown(lock);
    m_strPath.clear();
    m_strError.clear();
    m_bError = 0;
    Discard(m_loaded);
    DeleteImageObject(m_hImage);
    m_hImage = InitImageObject();
    m_shownDisplay = {};
    m_shown = {};
}

void CImageLoader::ShowUnsaved(PicHandle picture) {
    std::lock_guard lock(m_mutex);
    m_dropPass = m_passRunning;
    m_requestWaiting = false;
    m_readAhead.clear();
    m_strPath.clear();
    m_strError.clear();
    m_bError = 0;
    m_bLoading = 0;
    Discard(m_loaded);
    DeleteImageObject(std::exchange(m_hImage, picture));
    m_shownDisplay = {};
    m_shown = {};
}

void CImageLoader::ShownSavedAs(const std::string& path) {
    ShownFileMoved(path);
    std::lock_guard lock(m_mutex);
    // What was written may differ from what is shown (a format's own depth or compression).
    m_shown.file.reset();
}

void CImageLoader::ShownFileMoved(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // A request made since names the picture that comes next, not this one.
    if (m_shown.path == m_strPath && !m_requestWaiting) m_strPath = path;
    m_shown.path = path;
}

std::string CImageLoader::Path() const {
    std::lock_guard lock(m_mutex);
    return m_strPath;
}

std::string CImageLoader::Error() const {
    std::lock_guard lock(m_mutex);
    return m_strError;
}

std::string CImageLoader::ReducedNote() const {
    const int reduction = GetReduction(m_hImage);
    if (reduction <= 1 || m_shown.preview) return {};
    return WithReason(("Shown reduced to 1/" + std::to_string(reduction)).c_str(), GetLoadProblem(m_hImage));
}

void CImageLoader::LoaderThreadProc() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_requestWaiting || m_displayWanted || !m_readAhead.empty(); });
        if (m_quit) return;
        if (m_requestWaiting) {
            m_requestWaiting = false;
            m_passRunning = true;
            ServeRequest(m_strPath, m_window, lock);
        } else if (m_displayWanted) {
            DisplayCopyPass(lock);
        } else {
            ReadAheadPass(std::exchange(m_readAhead, {}), m_readAheadWindow, lock);
        }
    }
}

// Called and left with the lock held; decodes without it.
void CImageLoader::ServeRequest(const std::string& path, Box window, std::unique_lock<std::mutex>& lock) {
    m_bError = 0;
    if (Decoded kept = TakeKept(path); kept.picture) {
        MakeDisplayCopy(kept, window, lock);
        Deliver(std::move(kept), std::nullopt, lock);
        return;
    }
    lock.unlock();
    if (window.width > 0 && window.height > 0) {
        if (PicHandle quick = QuickLook(m_preview, path, window)) {
            Decoded decoded{quick, path, std::nullopt, true, {}};
            lock.lock();
            MakeDisplayCopy(decoded, window, lock);
            Deliver(std::move(decoded), std::nullopt, lock);
            // Gone elsewhere meanwhile: the full picture is not wanted any more.
            if (m_requestWaiting || m_quit || m_dropPass) {
                m_dropPass = false;
                m_passRunning = false;
                m_passEnd.notify_all();
                return;
            }
            lock.unlock();
        }
    }
    std::optional<std::string> error;
    Decoded full = DecodeFile(path, error);
    lock.lock();
    if (!error) MakeDisplayCopy(full, window, lock);
    Deliver(std::move(full), std::move(error), lock);
}

// The picture read ahead for this request, or the one the cache keeps; none (null) else.
CImageLoader::Decoded CImageLoader::TakeKept(const std::string& path) {
    if (m_aheadQuick.path != path) Discard(m_aheadQuick);
    if (m_ahead.picture && m_ahead.path == path) return std::exchange(m_ahead, {});
    Discard(m_ahead);
    PicHandle kept = m_cache.Take(path);
    return kept ? Decoded{kept, path, document::FileIdentity::Of(path), false, {}} : Decoded{};
}

CImageLoader::Decoded CImageLoader::DecodeFile(const std::string& path, std::optional<std::string>& error) {
    Decoded decoded{nullptr, path, document::FileIdentity::Of(path), false, {}};
    try {
        decoded.picture = InitImageObject();
        if (!m_decode(decoded.picture, path)) {
            error = WithReason(kErrorLoading, GetLoadProblem(decoded.picture));
            decoded.file.reset();
        }
    } catch (const std::exception&) {
        // The library itself failed (out of memory, say): nothing of this pass is kept, and
        // the view shows no picture rather than a half-made one.
        if (decoded.picture) DeleteImageObject(decoded.picture);
        decoded.picture = EmptyObject();
        decoded.file.reset();
        error = kLibraryError;
    }
    return decoded;
}

// Called and left with the lock held; resamples without it.
void CImageLoader::MakeDisplayCopy(Decoded& decoded, Box window, std::unique_lock<std::mutex>& lock) {
    const picobject::Image* picture = GetPicture(decoded.picture);
    if (!Fitted(window) || !m_makeDisplayCopy || !picture || picture->empty()) return;
    const DisplayCopyMaker make = m_makeDisplayCopy;
    lock.unlock();
    try {
        decoded.display = make(*picture, window);
    } catch (const std::exception&) {
        // Short of memory the window makes it when it draws.
    }
    lock.lock();
}

void CImageLoader::Deliver(Decoded decoded, std::optional<std::string> error, std::unique_lock<std::mutex>& lock) {
    if (m_dropPass) {
        // A pasted picture came after the request: its pass ends unseen (after its quick look,
        // the pass itself stops).
        if (!decoded.preview) {
            m_dropPass = false;
            m_passRunning = false;
        }
        Discard(decoded);
        m_passEnd.notify_all();
        return;
    }
    PassResult result;
    result.failed = error.has_value();
    result.preview = decoded.preview;
    Discard(m_loaded);
    m_loaded = std::move(decoded);
    if (error) m_strError = std::move(*error);
    m_bError = result.failed ? 1 : 0;
    if (!result.preview) {
        m_passRunning = false;
        if (!m_requestWaiting) m_bLoading = 0;
    }
    m_passEnd.notify_all();
    const Target target = m_target;
    lock.unlock();
    if (target) target(result);
    lock.lock();
}

// Called and left with the lock held; decodes without it.
void CImageLoader::ReadAheadPass(const std::string& path, Box window, std::unique_lock<std::mutex>& lock) {
    if (m_cache.Holds(path) || (m_shown.file && m_shown.path == path) || m_loaded.path == path) return;
    // Only a regular file: a pipe or device could hold the worker.
    if (!document::FileIdentity::Of(path)) return;
    lock.unlock();
    if (window.actualSize && window.width > 0 && window.height > 0) {
        if (PicHandle quick = QuickLook(m_preview, path, window)) {
            lock.lock();
            m_aheadQuick = {quick, path, std::nullopt, true, {}};
            DeliverAheadQuickLook(lock);
            lock.unlock();
        }
    }
    std::optional<std::string> error;
    Decoded decoded = DecodeFile(path, error);
    lock.lock();
    // Not asked for before the full picture: it is what a request takes.
    Discard(m_aheadQuick);
    // A file that cannot be read is left for the request to report.
    if (error)
        Discard(decoded);
    // Asked for meanwhile (the command line's file, say), it goes to the request as it is: a
    // picture over the cache's limit is not decoded twice.
    else if (m_requestWaiting && m_strPath == path)
        m_ahead = std::move(decoded);
    else
        m_cache.Keep(path, *decoded.file, std::exchange(decoded.picture, nullptr));
}

// Called and left with the lock held. A request at actual size for the file, with no pass of its
// own begun, gets the quick look now; its pass then goes on until the read-ahead's full picture
// is delivered to it (ServeRequest takes it as kept).
void CImageLoader::DeliverAheadQuickLook(std::unique_lock<std::mutex>& lock) {
    if (!m_aheadQuick.picture || !m_requestWaiting || m_passRunning || m_strPath != m_aheadQuick.path ||
        !m_window.actualSize)
        return;
    m_passRunning = true;
    Deliver(std::exchange(m_aheadQuick, {}), std::nullopt, lock);
}

// Called and left with the lock held; resamples without it. The window thread replaces the
// shown picture only after waiting for this pass (ReleaseShown), so it stays whole meanwhile.
void CImageLoader::DisplayCopyPass(std::unique_lock<std::mutex>& lock) {
    const Box window = *std::exchange(m_displayWanted, std::nullopt);
    const picobject::Image* picture = GetPicture(m_hImage);
    if (!m_makeDisplayCopy || !picture || picture->empty() || window.width <= 0 || window.height <= 0) return;
    const DisplayCopyMaker make = m_makeDisplayCopy;
    m_displayMaking = window;
    lock.unlock();
    picobject::Image made;
    try {
        made = make(*picture, window);
    } catch (const std::exception&) {
        // Short of memory the window goes on showing what it had.
    }
    lock.lock();
    m_displayMaking.reset();
    m_passEnd.notify_all();
    if (made.empty()) return;
    m_madeDisplay = std::move(made);
    m_displayMadeFor = window;
    const std::function<void()> tell = m_displayMade;
    lock.unlock();
    if (tell) tell();
    lock.lock();
}
