#include "view/UndoHistory.h"

#include "document/DecodedCache.h"

namespace view {

UndoHistory::~UndoHistory() { Clear(); }

UndoHistory::Step UndoHistory::PictureStep(PicHandle picture) const {
    return Step{picture, document::PictureBytes(picture), {}};
}

void UndoHistory::Free(Step& step) {
    if (step.picture) {
        m_bytes -= step.bytes;
        DeleteImageObject(step.picture);
    }
    step = {};
}

void UndoHistory::PushPicture(PicHandle before) {
    if (!before) return;
    for (Step& step : m_redo) Free(step);
    m_redo.clear();
    m_undo.push_back(PictureStep(before));
    m_bytes += m_undo.back().bytes;
    Trim();
}

void UndoHistory::PushAction(TakeBack takeBack) {
    for (Step& step : m_redo) Free(step);
    m_redo.clear();
    m_undo.push_back(Step{nullptr, 0, std::move(takeBack)});
}

// The oldest first: the bottom of the undo steps, then the farthest redo step.
void UndoHistory::Trim() {
    while (m_bytes > m_budget && !m_undo.empty()) {
        Free(m_undo.front());
        m_undo.pop_front();
    }
    while (m_bytes > m_budget && !m_redo.empty()) {
        Free(m_redo.front());
        m_redo.pop_front();
    }
}

PicHandle UndoHistory::Undo(PicHandle shown) {
    if (m_undo.empty()) return nullptr;
    Step& step = m_undo.back();
    if (!step.picture) {
        // Off the list while it runs: taking it back may show another picture, which clears it.
        TakeBack takeBack = std::move(step.takeBack);
        m_undo.pop_back();
        if (takeBack && !takeBack()) m_undo.push_back(Step{nullptr, 0, std::move(takeBack)});
        return nullptr;
    }
    const PicHandle earlier = step.picture;
    m_bytes -= step.bytes;
    m_undo.pop_back();
    m_redo.push_back(PictureStep(shown));
    m_bytes += m_redo.back().bytes;
    // The picture handed back is no longer held; what it replaced is.
    Trim();
    return earlier;
}

PicHandle UndoHistory::Redo(PicHandle shown) {
    if (m_redo.empty()) return nullptr;
    Step step = m_redo.back();
    m_redo.pop_back();
    m_bytes -= step.bytes;
    m_undo.push_back(PictureStep(shown));
    m_bytes += m_undo.back().bytes;
    Trim();
    return step.picture;
}

void UndoHistory::Clear() {
    for (Step& step : m_undo) Free(step);
    for (Step& step : m_redo) Free(step);
    m_undo.clear();
    m_redo.clear();
}

}  // namespace view
