#pragma once
// The "Palette Creation Type" dialog: how 8-bit palettes are built (0 Popularity, 1 Median Cut, 2 Fixed).
#include "view/RadioChoiceDlg.h"

class CPaletteTypeDialog : public CRadioChoiceDialog {
public:
    explicit CPaletteTypeDialog(wxWindow* parent);

    int m_nType = -1;  // the radio group
};
