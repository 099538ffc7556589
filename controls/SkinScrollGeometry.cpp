#include "controls/SkinScrollGeometry.h"

#include <algorithm>

namespace skinbar {

int ClampThumb(int nLength, int nThumb)
{
    if (nThumb + kThumbLength > nLength - kArrowLength)
        nThumb = nLength - kArrowLength - kThumbLength;
    if (nThumb < kThumbRest)
        nThumb = kThumbRest;
    return nThumb;
}

int ThumbForPosition(int nLength, int nTrackLess, int nLimit, int nPos)
{
    const int nTrack = nLength - nTrackLess;
    if (nLimit <= 0 || nTrack <= 0)
        return kThumbRest;
    // Multiplied before dividing, so that the end of the range lands on the end of the track
    // exactly (track / limit first loses the last pixel to rounding); truncated, and kept within
    // the bar before it becomes an int.
    const double dOffset =
        std::clamp(static_cast<double>(nTrack) * nPos / nLimit, -1.0, static_cast<double>(nLength));
    return ClampThumb(nLength, kThumbRest + static_cast<int>(dOffset));
}

int PositionForThumb(int nLength, int nTrackLess, int nLimit, int nThumb)
{
    const int nTrack = nLength - nTrackLess;
    if (nLimit <= 0 || nTrack <= 0)
        return 0;
    const double dPos =
        std::clamp(static_cast<double>(nThumb - kThumbRest) * nLimit / nTrack, 0.0, static_cast<double>(nLimit));
    return static_cast<int>(dPos);
}

} // namespace skinbar
