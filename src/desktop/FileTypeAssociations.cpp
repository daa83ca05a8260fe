#include "desktop/FileTypeAssociations.h"

#include <cstring>

#include "platform/ProfileStore.h"
#include "resources/Strings.h"

namespace desktop {
namespace {

constexpr std::array<const char*, FileTypeAssociations::kTypeCount> kDialogOrder = {"BMP", "GIF", "JPG", "PCX",
                                                                                    "TGA", "TIF", "PNG", "WEBP",
                                                                                    "AVIF", "HEIC", "JXL", "SVG"};

}  // namespace

const DocumentType& FileTypeAssociations::Type(int index) { return *TypeNamed(kDialogOrder.at(index)); }

int FileTypeAssociations::IndexOf(const char* profileName) {
    for (int i = 0; i < kTypeCount; ++i)
        if (std::strcmp(kDialogOrder[i], profileName) == 0) return i;
    return -1;
}

int FileTypeAssociations::Stored(int index) const {
    return m_profile.GetInt(res::kSectionTypes, Type(index).profileName, kNeverDecided);
}

bool FileTypeAssociations::IsTypeAssociated(int index) const {
    const int value = Stored(index);
    return value != kNeverDecided && value != 0;
}

void FileTypeAssociations::AssociateType(int index) {
    m_store.PointAtClass(Type(index));
    m_profile.WriteInt(res::kSectionTypes, Type(index).profileName, 1);
}

void FileTypeAssociations::DissociateType(int index) {
    m_store.Unpoint(Type(index));
    m_profile.WriteInt(res::kSectionTypes, Type(index).profileName, 0);
}

void FileTypeAssociations::SetTypeAssociation(int index, int state) {
    if (Stored(index) == kNeverDecided) return;
    m_profile.WriteInt(res::kSectionTypes, Type(index).profileName, state);
    if (state == 1)
        AssociateType(index);
    else
        DissociateType(index);
}

std::array<int, FileTypeAssociations::kTypeCount> FileTypeAssociations::Open() {
    std::array<int, kTypeCount> states{};
    for (int i = 0; i < kTypeCount; ++i) {
        // Ticked only when the desktop really opens the type with us: a type the user has since
        // given to another program is no longer ours, whatever we recorded.
        states[i] = m_store.OpensWithUs(Type(i)) ? 1 : 0;
        if (states[i] == 1)
            AssociateType(i);
        else
            DissociateType(i);
    }
    return states;
}

void FileTypeAssociations::ApplyAll() {
    for (int i = 0; i < kTypeCount; ++i) {
        if (IsTypeAssociated(i))
            AssociateType(i);
        else
            DissociateType(i);
    }
}

}  // namespace desktop
