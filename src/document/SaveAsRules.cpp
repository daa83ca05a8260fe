/*
 * Does the window-free arithmetic of Save As: the final file name and the quality slider. A slider
 * position p, counted from the top, stands for the value 201 - p, and half of that is the quality,
 * so position 1 gives 100 and position 200 gives 0.
 */
#include "document/SaveAsRules.h"

#include <algorithm>
#include <cctype>

namespace document {

// Only the name is cut, so dots in folder names survive: "/a.b/cat.old.png" with ".gif" becomes
// "/a.b/cat.gif" and the caption CAT.GIF.
SaveAsTarget PlanSaveAs(const std::string& chosenPath, const std::string& extension) {
    const size_t slash = chosenPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = chosenPath.substr(nameStart);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    name += extension;

    SaveAsTarget target;
    target.path = chosenPath.substr(0, nameStart) + name;
    target.caption = name;
    std::transform(target.caption.begin(), target.caption.end(), target.caption.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return target;
}

// The number that OK would give, as the quality written: what the user is choosing.
std::string ValueScroller::Label(const std::string& name) const {
    return name + ":" + std::to_string(QualityFromValue(201 - m_position));
}

void ValueScroller::Scroll(Action action, int thumbPosition) {
    const int before = m_nValue;
    switch (action) {
        case Action::LineUp:
            if (m_nValue > 0) --m_nValue;
            break;
        case Action::LineDown:
            if (m_nValue < kMax) ++m_nValue;
            break;
        case Action::PageUp:
            if (m_nValue > 0) m_nValue = std::max(0, m_nValue - 10);
            break;
        case Action::PageDown:
            if (m_nValue < kMax) m_nValue = std::min(kMax, m_nValue + 10);
            break;
        case Action::ThumbReleased:
            m_nValue = thumbPosition;
            break;
    }
    // A step at a limit leaves the position alone; the clamp keeps it within 1..200 even when the
    // value reaches 0.
    if (m_nValue != before) m_position = std::clamp(m_nValue, kMin, kMax);
}

int ValueScroller::Confirm() {
    // From here m_nValue holds the mirrored value instead of a position: position 100 gives 101.
    m_nValue = 201 - m_position;
    return m_nValue;
}

}  // namespace document
