#pragma once
// The slide show's controller as the document's scan command drives it.
#include <wx/string.h>

#include <string>

class CScanControl {
public:
    // Asks for the folder to play; empty (and the scan button left unchecked) when cancelled.
    virtual wxString ChooseFolder() = 0;
    virtual void Start(const std::string& folder) = 0;
    virtual void Stop() = 0;

protected:
    ~CScanControl() = default;
};
