/*
 * Steps the banner's frames and computes its place from the toolbar's measurements, keeping the
 * last shown surroundings for comparison.
 */
#include "frame/BannerPlacement.h"

namespace frame {

int NextBannerFrame(int current, int frames) { return current < frames - 1 ? current + 1 : 0; }

int CentredFrameOffset(int clientSize, int frameSize) { return (clientSize - frameSize) / 2; }

BannerPlacement BannerPlacer::Place(const BannerSurroundings& around) {
    const auto hide = [this] {
        // Forgetting them here means Keep is answered only after a Show.
        m_last.reset();
        m_bShown = false;
        return BannerPlacement{};
    };
    if (!around.toolBarShown || !around.slotLeft) return hide();
    if (m_last && *m_last == around) return {BannerPlacement::Action::Keep, {}, 0};

    const int e = around.edge;
    const int available = around.clientWidth - 4 * e;
    const int right = available - e;
    const BannerRect banner{right - kBannerWidth, 2 * e, kBannerWidth, around.toolBarHeight - 4 * e};
    // With edge 2, client width 800 and slot left 300: available is 792, the banner starts at 726
    // and the slot gets 410.
    const int slotWidth = available - 9 * e - *around.slotLeft - kBannerWidth;
    if (slotWidth < 2 || banner.height <= 0) return hide();

    m_last = around;
    m_bShown = true;
    return {BannerPlacement::Action::Show, banner, slotWidth};
}

}  // namespace frame
