#pragma once
// The "Rotate Image" dialog: 90, 180 or 270 degrees clockwise.
#include "view/RadioChoiceDlg.h"

class CRotateDialog : public CRadioChoiceDialog {
public:
    explicit CRotateDialog(wxWindow* parent);

    int m_nAngle = -1;  // the radio group
};
