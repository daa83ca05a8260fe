#include "view/PaletteTypeDlg.h"

#include "resources/OperationDialogs.h"

CPaletteTypeDialog::CPaletteTypeDialog(wxWindow* parent)
    : CRadioChoiceDialog(parent, res::IDD_PALETTE_TYPE, res::kPaletteTypeTitle, res::kPaletteTypeGroup, res::kPaletteTypeChoices, m_nType) {}
