#include "document/ImageLoader.h"

#include <exception>
#include <optional>

namespace {

constexpr const char* kErrorLoading = "Error loading image";
constexpr const char* kLibraryError = "Library error";

// "Error loading image: 20000 x 20000 is larger than ..." when the library said why.
std::string WithReason(const char* error, const char* reason) {
    return *reason ? std::string(error) + ": " + reason : std::string(error);
}

int LibraryLoad(PicHandle h, const std::string& path) { return Load(h, path.c_str(), nullptr, -1, -1); }

// Null when even an empty object cannot be had; the shown picture then stays.
PicHandle EmptyObject() noexcept {
    try {
        return InitImageObject();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

CImageLoader::CImageLoader(Decoder decoder)
    : m_hImage(InitImageObject()), m_decode(decoder ? std::move(decoder) : Decoder(LibraryLoad)) {
    m_worker = std::thread(&CImageLoader::LoaderThreadProc, this);
}

CImageLoader::~CImageLoader() {
    m_quit = true;
    m_evRequest.Set();
    m_worker.join();
    if (m_hLoaded) DeleteImageObject(m_hLoaded);
    DeleteImageObject(m_hImage);
}

int CImageLoader::RequestLoad(const std::string& path, Target target) {
    {
        std::lock_guard lock(m_mutex);
        if (target) m_target = std::move(target);
        if (!m_target) return 1;
        m_strPath = path;
    }
    m_evRequest.Set();
    return 1;
}

bool CImageLoader::AdoptLoaded() {
    PicHandle loaded;
    {
        std::lock_guard lock(m_mutex);
        loaded = m_hLoaded;
        m_hLoaded = nullptr;
    }
    if (!loaded) return false;
    DeleteImageObject(m_hImage);
    m_hImage = loaded;
    return true;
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
    if (reduction <= 1) return {};
    return WithReason(("Shown reduced to 1/" + std::to_string(reduction)).c_str(), GetLoadProblem(m_hImage));
}

void CImageLoader::LoaderThreadProc() {
    for (;;) {
        m_evRequest.Wait();
        if (m_quit) return;
        m_bLoading = 1;
        m_bError = 0;
        std::string path;
        Target target;
        {
            std::lock_guard lock(m_mutex);
            path = m_strPath;
            target = m_target;
        }
        PassResult result;
        PicHandle fresh = nullptr;
        std::optional<std::string> error;
        try {
            fresh = m_cache.Take(path);
            if (!fresh) {
                fresh = InitImageObject();
                if (m_decode(fresh, path))
                    m_cache.Keep(path, fresh);
                else
                    error = WithReason(kErrorLoading, GetLoadProblem(fresh));
            }
        } catch (const std::exception&) {
            // The library itself failed (out of memory, say): nothing of this pass is kept, and
            // the view shows no picture rather than a half-made one.
            if (fresh) DeleteImageObject(fresh);
            fresh = EmptyObject();
            error = kLibraryError;
        }
        result.failed = error.has_value();
        {
            std::lock_guard lock(m_mutex);
            if (m_hLoaded) DeleteImageObject(m_hLoaded);
            m_hLoaded = fresh;
            if (error) m_strError = std::move(*error);
        }
        m_bError = result.failed ? 1 : 0;
        m_bLoading = 0;
        if (target) target(result);
        if (m_quit) return;
    }
}
