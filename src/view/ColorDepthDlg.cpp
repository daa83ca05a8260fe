#include "view/ColorDepthDlg.h"

#include <algorithm>

#include "resources/OperationDialogs.h"

CColorDepthDialog::CColorDepthDialog(wxWindow* parent)
    : CRadioChoiceDialog(parent, res::IDD_COLOR_DEPTH, res::kColorDepthTitle, res::kColorDepthGroup, res::kColorDepthChoices, m_nDepth) {}

bool CColorDepthDialog::TransferDataToWindow() {
    CRadioChoiceDialog::TransferDataToWindow();
    if (m_nCurrent != -1) m_buttons[static_cast<std::size_t>(std::clamp(m_nCurrent, 0, 3))]->Disable();
    return true;
}
