#pragma once
// What Undo and Redo go back and forth through: the pictures each operation replaced, and actions
// on files that can be taken back (a file moved to the Trash). Pictures are held within a byte
// budget; when a new one passes it, the oldest steps go first.
#include <cstddef>
#include <deque>
#include <functional>

#include "picobject/PicObject.h"

namespace view {

class UndoHistory {
public:
    // Takes back an action; false when it was refused (it says why itself), and the step stays.
    using TakeBack = std::function<bool()>;

    static constexpr std::size_t kDefaultBudget = std::size_t{512} << 20;
    explicit UndoHistory(std::size_t budgetBytes = kDefaultBudget) : m_budget(budgetBytes) {}
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // An operation replaced `before` on screen: the history owns it now. Redo steps go.
    void PushPicture(PicHandle before);
    // An action that `takeBack` undoes. Redo steps go.
    void PushAction(TakeBack takeBack);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }

    // The picture to show instead of `shown` (owned by the caller from now on; `shown` is the
    // history's then), or null when the step was an action, which has been tried.
    PicHandle Undo(PicHandle shown);
    // The picture Undo took away, back in place of `shown`; null when there is none.
    PicHandle Redo(PicHandle shown);

    // Another picture is shown: none of the steps are about it.
    void Clear();

    std::size_t HeldBytes() const { return m_bytes; }

private:
    struct Step {
        PicHandle picture = nullptr;
        std::size_t bytes = 0;
        TakeBack takeBack;
    };
    Step PictureStep(PicHandle picture) const;
    void Free(Step& step);
    void Trim();

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::deque<Step> m_undo;  // oldest first
    std::deque<Step> m_redo;  // the next to redo last
};

}  // namespace view
