#include "frame/IntervalSlider.h"

#include <wx/toolbar.h>

bool CIntervalSlider::Create(wxToolBar* toolbar, int slotId, int position) {
    m_toolBar = toolbar;
    m_nSlot = slotId;
    m_nPos = position;
    return wxSlider::Create(toolbar, slotId, m_nPos, kMin, kMax, wxDefaultPosition, wxSize(kShownWidth, -1),
                            wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTH | wxSL_SELRANGE);
}

int CIntervalSlider::GetInterval() {
    m_nPos = GetValue();
    return m_nPos;
}

void CIntervalSlider::PlaceOnToolBar(bool show) {
    if (!m_toolBar || m_toolBar->GetToolPos(m_nSlot) == wxNOT_FOUND) return;
    const wxSize size(show ? kShownWidth : 0, GetBestSize().GetHeight());
    SetMinSize(size);
    SetSize(size);
    Show(show);
    m_toolBar->Realize();
}
