#include "view/OperationWorker.h"

#include <exception>

namespace view {

COperationWorker::~COperationWorker() {
    if (m_thread.joinable()) m_thread.join();
    if (m_result) DeleteImageObject(m_result);
}

bool COperationWorker::Start(PicHandle picture, const PictureOperation& op, Done done) {
    if (m_busy) return false;
    PicHandle copy = nullptr;
    try {
        copy = CopyImageObject(picture);
    } catch (const std::exception&) {
        return false;  // no memory for a second picture: the shown one stays as it is
    }
    if (m_thread.joinable()) m_thread.join();
    m_busy = true;
    m_finished = false;
    m_thread = std::thread([this, copy, op, done = std::move(done)] {
        PicHandle result = copy;
        try {
            if (!m_apply(result, op)) {
                DeleteImageObject(result);
                result = nullptr;
            }
        } catch (const std::exception&) {
            DeleteImageObject(result);
            result = nullptr;
        }
        {
            std::lock_guard lock(m_mutex);
            m_result = result;
        }
        m_finished = true;
        if (done) done();
    });
    return true;
}

PicHandle COperationWorker::TakeResult() {
    if (!m_finished) return nullptr;
    if (m_thread.joinable()) m_thread.join();
    PicHandle result;
    {
        std::lock_guard lock(m_mutex);
        result = m_result;
        m_result = nullptr;
    }
    m_finished = false;
    m_busy = false;
    return result;
}

}  // namespace view
