#include "view/RotateDlg.h"

#include "resources/OperationDialogs.h"

CRotateDialog::CRotateDialog(wxWindow* parent)
    : CRadioChoiceDialog(parent, res::IDD_ROTATE, res::kRotateTitle, res::kRotateGroup, res::kRotateChoices, m_nAngle) {}
