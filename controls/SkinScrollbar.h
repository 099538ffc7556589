// CSkinScrollbar: what the skinned scroll bars share. A bar is a static control drawn from the
// host's pictures beside the window it scrolls (its target). Presses on its arrows step the
// target a line (once on release, and every 50 ms from 250 ms on while held), a click on its
// track pages it, and a dragged thumb sets the target's position and then sends SB_THUMBTRACK
// with it; every step is a scroll message sent to the target with lParam 0. The owner calls
// UpdateThumbPosition whenever the target scrolled for another reason. The horizontal and the
// vertical bars (SkinHorizontalScrollbar.h, SkinVerticleScrollbar.h) say which way they lie.
#pragma once

#include "platform/mfc.h"

class CSkinScrollbar : public CStatic {
public:
    // Destroys the window.
    ~CSkinScrollbar() override;

    // Places the thumb after the target's position and limit, and repaints at once, unless all of
    // the bar waits for a paint, which draws it.
    void UpdateThumbPosition();
    // Paints the whole bar through a client DC and a memory DC.
    void Draw();
    // Where the thumb starts along the bar, in client pixels.
    int GetThumbPosition() const { return m_nThumbPos; }

    CWnd* m_pTarget = nullptr; // the window scrolled (not owned); set before the bar paints

protected:
    struct Look {
        bool bVertical;
        int nTrackLess;           // the track for positions is the bar's length less this
        bool bStepOnlyHeldArrow;  // a release over an arrow steps only when it was pressed
        COLORREF clrBackground;
        UINT nNearArrow, nTrack, nFarArrow, nThumb; // picture ids
    };
    explicit CSkinScrollbar(const Look& look) : m_look(look) {}

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    // Sends the scroll code (and a thumb position in the high word) to the target.
    void Scroll(UINT nCode, int nPos = 0);

    DECLARE_MESSAGE_MAP()

private:
    int Length() const;
    int Bar() const { return m_look.bVertical ? SB_VERT : SB_HORZ; }
    // Whether the point lies in the span along the bar, within the hit thickness across it.
    bool Within(CPoint point, int nFrom, int nTo) const;

    const Look m_look;
    BYTE m_bFarArrowHeld = 0;
    BYTE m_bNearArrowHeld = 0;
    BYTE m_bThumbMoved = 0;
    BYTE m_bThumbHeld = 0;
    int m_nThumbPos = 16;
};
