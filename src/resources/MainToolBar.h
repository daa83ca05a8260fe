#pragma once
// The main toolbar of resource 127, left to right. Slots are places the frame fills with its own
// controls (or leaves empty, as a separator, until it has one).
#include "resources/ResourceIds.h"

namespace res {

enum class ToolKind { Button, Check, Separator, Slot };

struct ToolEntry {
    int id;
    ToolKind kind;
};

inline constexpr ToolEntry kMainToolBar[] = {
    {ID_FILE_OPEN, ToolKind::Button},
    {ID_FILE_SAVE, ToolKind::Button},
    {0, ToolKind::Separator},
    {ID_BACK_IMAGE, ToolKind::Button},
    {ID_FORWARD_IMAGE, ToolKind::Button},
    {ID_COLLECTION_SLOT, ToolKind::Slot},  // the collection controls
    {0, ToolKind::Separator},
    {ID_SCAN_AND_PLAY, ToolKind::Check},  // checked while a scan runs
    {ID_NEXT_IMAGE, ToolKind::Button},
    {ID_PAUSE_SLIDESHOW, ToolKind::Check},
    {ID_INTERVAL_SLOT, ToolKind::Slot},  // the interval slider
    {0, ToolKind::Separator},
    {ID_APP_ABOUT, ToolKind::Button},
    {ID_BANNER_SLOT, ToolKind::Slot},  // room for the link banner
};

inline constexpr int kToolBitmapWidth = 16;
inline constexpr int kToolBitmapHeight = 15;

}  // namespace res
