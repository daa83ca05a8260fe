#pragma once
// What the collection wizard's pages need of the wizard that holds them: the pages reach it only
// through this, so that they do not depend on the wizard, which depends on them.
#include <string>

#include "transfer/TransferEngine.h"

class wxWizardPage;

class TransferSheet {
public:
    // What page 1 hands on with Next.
    struct Choice {
        int includeSubfolders = 0;
        std::string collectionPath;
        int mode = 0;             // 0 copy, 1 move
        std::string destination;  // the target folder and the collection's name
    };

    // Where the collection browser starts.
    virtual const std::string& CollectionDir() const = 0;
    virtual void Choose(const Choice& choice) = 0;
    virtual transfer::TransferRequest Request() const = 0;
    // The transfer's outcome, for the last page.
    virtual transfer::TransferReport Report() const = 0;
    virtual bool Showing(const wxWizardPage* page) const = 0;
    // Enables or disables Next.
    virtual void EnableNext(bool enable) = 0;

protected:
    ~TransferSheet() = default;
};
