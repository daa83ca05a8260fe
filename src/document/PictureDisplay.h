#pragma once
// Where the document's picture is shown: the view, which owns the loader and the picture.
#include <wx/string.h>

#include "picobject/Image.h"

class CImageLoader;

class CPictureDisplay {
public:
    // Asks the loader for a file; the display repaints when the pass is done.
    virtual void RequestLoad(const wxString& path) = 0;
    virtual CImageLoader& Loader() = 0;
    // The picture of the shown file in full: what is saved or changed is never a quick look.
    virtual void CompleteLoad() = 0;
    // Anything that changed the picture in place (a reload) calls this; the display repaints.
    virtual void PictureChanged() = 0;
    // The frame of an animation on screen while it plays, else null: what a still is saved from.
    virtual const picobject::Image* FrameShown() const = 0;

protected:
    ~CPictureDisplay() = default;
};
