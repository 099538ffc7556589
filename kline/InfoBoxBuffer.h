// CInfoBoxBuffer: the cursor box's image, kept between mouse moves so that a move redraws only
// the lines whose text changed and copies the box to the window in one blit. The image reaches
// one pixel right of and below the box: the frame's right and bottom edges lie there. It also
// keeps what the chart's draw left under the box, so that a box with no bar to show gives the
// window back what a draw without a cursor bar shows there.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

#include <array>

class CInfoBoxBuffer {
public:
    struct line_t {
        CString strText;
        COLORREF clr = 0;
        bool operator==(const line_t&) const = default;
    };
    using lines_t = std::array<line_t, 10>;
    // What the box's frame and labels are drawn with: its colours and font size.
    struct look_t {
        COLORREF clrBack = 0;
        COLORREF clrBorder = 0;
        COLORREF clrText = 0;
        BOOL bBigFont = FALSE;
        bool operator==(const look_t&) const = default;
    };

    CInfoBoxBuffer() = default;
    CInfoBoxBuffer(const CInfoBoxBuffer&) = delete;
    CInfoBoxBuffer& operator=(const CInfoBoxBuffer&) = delete;

    // The memory DC drawing at the box's coordinates; NULL when none can be made. *pShown: the
    // lines it shows, NULL when it holds no box drawn with that look.
    CDC* Begin(CDC* pTarget, const RECT& rc, const look_t& look, const lines_t** ppShown);
    // The box drawn with the lines: copied to the target, and with bFrame the frame's right and
    // bottom edges outside the box too (not the corner between them, which the frame leaves).
    void End(CDC* pTarget, const lines_t& lines, BOOL bFrame);
    // What the box holds is no longer known (the colours or fonts may have changed).
    void Forget() { m_bKept = FALSE; }
    // What the source shows under the box rc (and its frame's right and bottom edges), taken
    // before a box is drawn over it.
    void TakeBeneath(CDC* pSource, const RECT& rc);
    // No box: what was taken from under it goes back to the target, and the next box is drawn
    // whole. Nothing is copied when nothing was taken for the box's place.
    void Clear(CDC* pTarget);

private:
    // A memory DC over a bitmap one pixel wider and taller than a rectangle, drawing at the
    // rectangle's coordinates.
    class CImage {
    public:
        CImage() = default;
        ~CImage();
        CImage(const CImage&) = delete;
        CImage& operator=(const CImage&) = delete;
        // Made for rc like pTarget, anew when rc changed (*pbNew TRUE then); FALSE when it cannot be.
        BOOL Fit(CDC* pTarget, const RECT& rc, BOOL* pbNew);
        // The image of rc (the right and bottom edges outside it with bEdges) copied to the target.
        void CopyTo(CDC* pTarget, BOOL bEdges);

        CDC m_dc;
        RECT m_rc{0, 0, 0, 0};

    private:
        CBitmap m_bitmap;
        CBitmap* m_pOldBitmap = nullptr;
    };

    CImage m_box;
    look_t m_look;
    BOOL m_bKept = FALSE;
    lines_t m_lines;
    CImage m_beneath; // what lies under the box
    BOOL m_bBeneath = FALSE;
};
