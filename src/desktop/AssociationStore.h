#pragma once
// The links from the image types' MIME types to our classes: the [Default Applications] entries
// of the user's mimeapps.list. Only our own desktop ids are ever added or removed, except where
// the desktop would otherwise fall back to our application entry for a type the user did not
// give us: there the program it chose before is written down as the default.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DocumentTypes.h"

namespace platform {
class MimeAppsList;
}

namespace desktop {

// What the desktop knows of the programs installed: those it offers for a MIME type, in its
// order of preference (its default first), and whether a desktop file id is installed.
struct DesktopPrograms {
    std::function<std::vector<std::string>(const std::string& mimeType)> offeredFor;
    std::function<bool(const std::string& desktopId)> installed;

    // The running desktop's.
    static DesktopPrograms OfTheDesktop();
};

class AssociationStore {
public:
    explicit AssociationStore(DesktopPlaces places, DesktopPrograms programs = DesktopPrograms::OfTheDesktop())
        : m_places(std::move(places)), m_programs(std::move(programs)) {}

    // Each type's MIME types default to its class (true) or to none of our ids (false), with the
    // desktop's own choice kept; one change of the file for all of them. False when the file
    // could not be changed (reported).
    bool Apply(const std::vector<std::pair<const DocumentType*, bool>>& changes);
    bool PointAtClass(const DocumentType& type) { return Apply({{&type, true}}); }
    bool Unpoint(const DocumentType& type) { return Apply({{&type, false}}); }

    // Our application entry lists every type, so the desktop falls back to it wherever no
    // default is set: for each MIME type without one, the program the desktop would choose
    // without us becomes the default (a type no other program opens stays as it is).
    bool KeepOthersDefaults();

    // Whether the desktop's default for every MIME type of the type is one of our ids.
    bool OpensWithUs(const DocumentType& type) const;

    const DesktopPlaces& Places() const { return m_places; }

private:
    bool Edit(const std::function<bool(platform::MimeAppsList&)>& edit);
    // The first installed program (ours always count) named by the defaults of the desktop's
    // mimeapps.list files, with own standing for the user's file.
    std::optional<std::string> DefaultFor(const std::string& mimeType, const platform::MimeAppsList& own) const;
    bool KeepOthersDefault(platform::MimeAppsList& own, const std::string& mimeType) const;

    DesktopPlaces m_places;
    DesktopPrograms m_programs;
};

}  // namespace desktop
