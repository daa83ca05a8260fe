#pragma once
// "Collection wizard": copies or moves the images of one collection into a folder of the user's
// choice, in three pages: the choice, the progress, the end.
#include <wx/wizard.h>

#include <string>

#include "transfer/TransferEngine.h"
#include "transfer/TransferSheet.h"

class CFileTransfer;
class CFileProgress;
class CFileFinished;

class CFileWizard : public wxWizard, public TransferSheet {
public:
    // collectionDir: where the collection browser starts. favouritesDir: the collection a move
    // never removes.
    CFileWizard(wxWindow* parent, std::string collectionDir, std::string favouritesDir);

    // Modal, from page 1; true when the user went through to the end.
    bool Run();

    const std::string& CollectionDir() const override { return m_strCollectionDir; }
    void Choose(const Choice& choice) override;
    transfer::TransferRequest Request() const override;
    transfer::TransferReport Report() const override;
    bool Showing(const wxWizardPage* page) const override;
    void EnableNext(bool enable) override;

private:
    void OnCancel(wxWizardEvent& event);

    // What page 1 handed on with Next.
    int m_nIncludeSubfolders = 0;
    std::string m_strCollectionPath;
    int m_nMode = 0;          // 0 copy, 1 move
    std::string m_strTarget;  // the destination: the target folder and the collection's name

    const std::string m_strCollectionDir;
    const std::string m_strFavouritesDir;

    CFileTransfer* m_pTransfer = nullptr;
    CFileProgress* m_pProgress = nullptr;
    CFileFinished* m_pFinished = nullptr;

    wxDECLARE_EVENT_TABLE();
};
