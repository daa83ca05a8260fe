#pragma once
// Who shows the view's picture information: the main window's status bar. The view calls it
// from its 500 ms timer.
class CImageView;

class CPictureStatus {
public:
    // Repaints nothing when nothing changed.
    virtual void UpdateImageInfo(CImageView* view) = 0;

protected:
    ~CPictureStatus() = default;
};
