// Where the thumb of a skinned scroll bar lies and what position a dragged thumb stands for.
// Along a bar n pixels long: the near arrow takes 0 .. 17, the far arrow n - 17 .. n, and the
// thumb, 40 long, rests between them at 17 .. n - 57. Positions map onto a track n - nTrackLess
// long (75 for the horizontal bar, 74 for the vertical ones).
#pragma once

namespace skinbar {

inline constexpr int kArrowLength = 17;
inline constexpr int kThumbLength = 40;
inline constexpr int kHitThickness = 16; // hit areas, measured from the bar's near side across
inline constexpr int kThumbRest = kArrowLength;

// Keeps a thumb start within 17 .. n - 57 (the far end first, so a bar too short for its
// buttons keeps the thumb at its rest place).
int ClampThumb(int nLength, int nThumb);
// The thumb start for position nPos of a target whose largest position is nLimit; the rest
// place when the target cannot scroll or the bar has no track.
int ThumbForPosition(int nLength, int nTrackLess, int nLimit, int nPos);
// The position a thumb starting at nThumb stands for, within 0 .. nLimit; 0 when the target
// cannot scroll or the bar has no track.
int PositionForThumb(int nLength, int nTrackLess, int nLimit, int nThumb);
// Whether the thumb fits between the arrows.
inline bool HasRoomForThumb(int nLength) { return nLength >= 2 * kArrowLength + kThumbLength; }

} // namespace skinbar
