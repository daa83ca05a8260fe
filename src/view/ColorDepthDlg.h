#pragma once
// The "Set Color Depth" dialog: 8, 16, 24 or 32 bits per pixel, the present depth not offered.
#include "view/RadioChoiceDlg.h"

class CColorDepthDialog : public CRadioChoiceDialog {
public:
    explicit CColorDepthDialog(wxWindow* parent);

    int m_nCurrent = -1;  // the present depth's button, disabled so it cannot be chosen; -1 none
    int m_nDepth = -1;    // the radio group

protected:
    bool TransferDataToWindow() override;
};
