#pragma once
// The user's choice of the image types the desktop opens with the program: one profile value per
// type in section "Types" (15 never decided, 0 not associated, 1 or any other value associated),
// kept in step with the desktop's links.
#include <array>

#include "desktop/AssociationStore.h"
#include "desktop/DocumentTypes.h"

namespace platform {
class ProfileStore;
}

namespace desktop {

// What "Types"/<name> reads when it was never decided.
inline constexpr int kNeverDecided = 15;

class FileTypeAssociations {
public:
    static constexpr int kTypeCount = 12;

    FileTypeAssociations(platform::ProfileStore& profile, AssociationStore& store)
        : m_profile(profile), m_store(store) {}

    // The type at index in the file-types dialog's order: BMP, GIF, JPG, PCX, TGA, TIF, PNG, WEBP, AVIF,
    // HEIC, JXL, SVG.
    static const DocumentType& Type(int index);
    // The dialog index of the type with that profile name, or -1.
    static int IndexOf(const char* profileName);

    // Associated: the stored value is neither 15 nor 0.
    bool IsTypeAssociated(int index) const;
    // Points the type at its class, then records 1.
    void AssociateType(int index);
    // Takes the type's link to its class away, then records 0.
    void DissociateType(int index);
    // Records state (0 or 1) and applies it; nothing at all while the type is still undecided.
    void SetTypeAssociation(int index, int state);

    // The dialog's opening: every type's state is whether the desktop opens it with its class
    // now; profile and desktop are made to agree with it, so every value is 0 or 1 afterwards.
    std::array<int, kTypeCount> Open();
    // OK: the profile decides each type once more.
    void ApplyAll();

private:
    int Stored(int index) const;

    platform::ProfileStore& m_profile;
    AssociationStore& m_store;
};

}  // namespace desktop
