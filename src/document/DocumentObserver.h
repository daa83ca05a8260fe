#pragma once
// What the document tells the window that shows it. The window implements this and attaches
// itself; the document never includes the window.
#include <string>
#include <vector>

class wxString;
class wxWindow;

class CDocumentObserver {
public:
    // The owner of the document's dialogs and message boxes.
    virtual wxWindow* GetDocumentWindow() = 0;
    virtual void OnDocumentTitleChanged(const wxString& title) = 0;
    virtual void OnRecentFilesChanged(const std::vector<std::string>& files) = 0;
    // The file asked for is the one already shown: the window comes to the front instead.
    virtual void OnSameFileOpened() = 0;
    // A file could not be opened while the document reports quietly (a slide show runs): the
    // window shows message where it stops nobody.
    virtual void OnOpenFailedQuietly(const wxString& message) = 0;

protected:
    ~CDocumentObserver() = default;
};
