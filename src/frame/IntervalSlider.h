#pragma once
// The slide-show interval, 1 to 10 ticks of 500 ms, on the toolbar in the place of a slot.
#include <wx/slider.h>

class wxToolBar;

class CIntervalSlider : public wxSlider {
public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 10;
    static constexpr int kShownWidth = 150;

    CIntervalSlider() = default;

    // Creates the slider on the toolbar for the slot with the given id, at the given position.
    // The slider carries the slot's id, so the toolbar knows it as that slot's control.
    bool Create(wxToolBar* toolbar, int slotId, int position);
    // The current position, which is the interval in ticks.
    int GetInterval();
    // Shown: 150 pixels wide in its slot; hidden: the slot takes no room. A toolbar without the
    // slot leaves the slider as it is.
    void PlaceOnToolBar(bool show);

private:
    wxToolBar* m_toolBar = nullptr;
    int m_nSlot = 0;
    int m_nPos = 6;
};
