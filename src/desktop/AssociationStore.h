#pragma once
// The links from the image types' MIME types to our classes: the [Default Applications] entries
// of mimeapps.list. Only our own desktop ids are ever added or removed.
#include <string>
#include <utility>
#include <vector>

#include "desktop/DocumentTypes.h"

namespace desktop {

class AssociationStore {
public:
    explicit AssociationStore(DesktopPlaces places) : m_places(std::move(places)) {}

    // Each type's MIME types default to its class (true) or no longer name it (false); one
    // change of the file for all of them. False when the file could not be changed (reported).
    bool Apply(const std::vector<std::pair<const DocumentType*, bool>>& changes);
    bool PointAtClass(const DocumentType& type) { return Apply({{&type, true}}); }
    bool Unpoint(const DocumentType& type) { return Apply({{&type, false}}); }

    // Whether every MIME type of the type has its class as the first default.
    bool PointsAtClass(const DocumentType& type) const;

    const DesktopPlaces& Places() const { return m_places; }

private:
    DesktopPlaces m_places;
};

}  // namespace desktop
