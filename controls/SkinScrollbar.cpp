/*
 * Draws a skinned scroll bar and turns mouse actions on it into scroll messages for a target
 * window. The target holds the real position: after each request UpdateThumbPosition reads it
 * back, places the thumb and redraws. A press only records what is held and starts a timer; steps
 * come from the timer or from the release, and a drag sends positions as the mouse moves. The held
 * flags link these handlers and last from press to release.
 */
#include "controls/SkinScrollbar.h"

#include "controls/SkinScrollGeometry.h"
#include "controls/SkinScrollPictures.h"

using namespace skinbar;

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT_PTR kDelayTimer = 2;
// A held arrow waits 250 ms and then steps every 50 ms, so the first repeated step comes about 300
// ms after the press.
constexpr UINT kRepeatMs = 50;
constexpr UINT kDelayMs = 250;

} // namespace

BEGIN_MESSAGE_MAP(CSkinScrollbar, CStatic)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSkinScrollbar::~CSkinScrollbar()
{
    if (m_hWnd)
        DestroyWindow();
}

int CSkinScrollbar::Length() const
{
    CRect rc;
    GetClientRect(&rc);
    return m_look.bVertical ? rc.Height() : rc.Width();
}

// Tests a stretch along the bar that includes nFrom but not nTo. On a bar 200 long the near arrow
// is 0 to 16 and the far arrow 183 to 199, so pixel 17 already belongs to the track or thumb.
bool CSkinScrollbar::Within(CPoint point, int nFrom, int nTo) const
{
    const int nAlong = m_look.bVertical ? point.y : point.x;
    const int nAcross = m_look.bVertical ? point.x : point.y;
    return nAlong >= nFrom && nAlong < nTo && nAcross >= 0 && nAcross < kHitThickness;
}

// SendMessage returns only when the target has handled the request, so its position can be read
// back straight away. The message carries just the low 16 bits of nPos; OnMouseMove therefore sets
// the full position on the target beforehand.
void CSkinScrollbar::Scroll(UINT nCode, int nPos)
{
    if (m_pTarget)
        m_pTarget->SendMessage(m_look.bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nCode, nPos), 0);
}

void CSkinScrollbar::UpdateThumbPosition()
{
    if (!m_pTarget)
        return;
    m_nThumbPos = ThumbForPosition(Length(), m_look.nTrackLess, m_pTarget->GetScrollLimit(Bar()), m_pTarget->GetScrollPos(Bar()));
    // A bar all of which waits for its paint is drawn by that paint (a bar just made or placed,
    // or one its neighbours painted over): drawn now as well it would be drawn twice.
    CRect rcClient, rcDue;
    GetClientRect(&rcClient);
    if (::IsWindow(m_hWnd) && ::GetUpdateRect(m_hWnd, &rcDue, FALSE) && !rcClient.IsRectEmpty() &&
        rcDue.left <= rcClient.left && rcDue.top <= rcClient.top && rcDue.right >= rcClient.right &&
        rcDue.bottom >= rcClient.bottom)
        return;
    Draw();
}

void CSkinScrollbar::Draw()
{
    if (!::IsWindow(m_hWnd))
        return;
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemDC mem(&dc, &rc);
    const int n = Length();
    const int w = rc.Width(), h = rc.Height();
    mem.FillSolidRect(&rc, m_look.clrBackground);
    if (m_look.bVertical) {
        DrawPicture(&mem, m_look.nNearArrow, CRect(0, 0, w, kArrowLength));
        // The track is stretched to the very end of the bar, so the far arrow must be drawn after
        // it to cover the last 17 pixels.
        StretchPicture(&mem, m_look.nTrack, CRect(0, kArrowLength, w, n), CSize(16, 1));
        DrawPicture(&mem, m_look.nFarArrow, CRect(0, n - kArrowLength, w, n));
    } else {
        DrawPicture(&mem, m_look.nNearArrow, CRect(0, 0, kArrowLength, h));
        // The horizontal track starts one pixel down.
        StretchPicture(&mem, m_look.nTrack, CRect(kArrowLength, 1, n, 1 + h), CSize(1, 16));
        DrawPicture(&mem, m_look.nFarArrow, CRect(n - kArrowLength, 0, n, h));
    }
    // A target that cannot scroll, or a bar too short for it, shows no thumb.
    if (!m_pTarget || m_pTarget->GetScrollLimit(Bar()) == 0 || !HasRoomForThumb(n))
        return;
    const CRect rcThumb = m_look.bVertical ? CRect(0, m_nThumbPos, w, m_nThumbPos + kThumbLength)
                                           : CRect(m_nThumbPos, 0, m_nThumbPos + kThumbLength, h);
    DrawPicture(&mem, m_look.nThumb, rcThumb);
}

void CSkinScrollbar::OnPaint()
{
    // Draw uses a client DC, which does not validate the window; without this call WM_PAINT would
    // keep coming.
    ValidateRect(nullptr);
    Draw();
}

void CSkinScrollbar::OnLButtonDown(UINT, CPoint point)
{
    // Capture keeps moves and the release coming here when the pointer leaves the bar during a
    // drag.
    SetCapture();
    const int n = Length();
    if (Within(point, m_nThumbPos, m_nThumbPos + kThumbLength))
        m_bThumbHeld = 1;
    if (Within(point, n - kArrowLength, n)) {
        m_bFarArrowHeld = 1;
        SetTimer(kDelayTimer, kDelayMs);
    }
    if (Within(point, 0, kArrowLength)) {
        m_bNearArrowHeld = 1;
        SetTimer(kDelayTimer, kDelayMs);
    }
    Default();
}

void CSkinScrollbar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kDelayTimer && (m_bNearArrowHeld || m_bFarArrowHeld)) {
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, kRepeatMs);
    } else if (nIDEvent == kRepeatTimer) {
        if (m_bFarArrowHeld) {
            // The line codes have the same values for both directions (SB_LINEDOWN equals
            // SB_LINERIGHT), so one call serves either bar.
            Scroll(SB_LINEDOWN);
            UpdateThumbPosition();
        }
        if (m_bNearArrowHeld) {
            Scroll(SB_LINEUP);
            UpdateThumbPosition();
        }
    }
    Default();
}

void CSkinScrollbar::OnMouseMove(UINT, CPoint point)
{
    if (m_bThumbHeld && m_pTarget) {
        m_bThumbMoved = 1;
        const int n = Length();
        // The pointer holds the thumb at its middle.
        m_nThumbPos = (m_look.bVertical ? point.y : point.x) - kThumbLength / 2;
        // The position comes from the unclamped thumb, as PositionForThumb limits its own result.
        // On a horizontal bar 275 long with a limit of 100, the track is 200; a pointer at 137
        // puts the thumb at 117, and (117 - 17) * 100 / 200 gives position 50.
        const int nPos = PositionForThumb(n, m_look.nTrackLess, m_pTarget->GetScrollLimit(Bar()), m_nThumbPos);
        m_pTarget->SetScrollPos(Bar(), nPos, TRUE);
        Scroll(SB_THUMBTRACK, nPos);
        m_nThumbPos = ClampThumb(n, m_nThumbPos);
        // Drawn directly, not through UpdateThumbPosition, so the thumb follows the pointer by
        // pixels and does not jump between positions.
        Draw();
    }
    Default();
}

void CSkinScrollbar::OnLButtonUp(UINT, CPoint point)
{
    // Brings a dragged thumb to the place of the target's actual position before the release point
    // is compared with it.
    UpdateThumbPosition();
    KillTimer(kRepeatTimer);
    KillTimer(kDelayTimer);
    if (GetCapture() == this)
        ::ReleaseCapture();
    const int n = Length();
    bool bSent = false;
    // With bStepOnlyHeldArrow set, only an arrow that was also pressed steps; otherwise a release
    // over it is enough.
    if (Within(point, 0, kArrowLength) && (m_bNearArrowHeld || !m_look.bStepOnlyHeldArrow)) {
        Scroll(SB_LINEUP);
        UpdateThumbPosition();
        bSent = true;
    }
    if (Within(point, n - kArrowLength, n) && (m_bFarArrowHeld || !m_look.bStepOnlyHeldArrow)) {
        Scroll(SB_LINEDOWN);
        UpdateThumbPosition();
        bSent = true;
    }
    // A click on the track pages towards the release point.
    if (!bSent && !Within(point, m_nThumbPos, m_nThumbPos + kThumbLength) && !m_bThumbHeld) {
        const int nAlong = m_look.bVertical ? point.y : point.x;
        // With the thumb at 117, a release at 200 pages down and one at 50 pages up. A release
        // that ends a thumb drag never gets here.
        Scroll(nAlong > m_nThumbPos ? SB_PAGEDOWN : SB_PAGEUP);
        UpdateThumbPosition();
    }
    // Cleared only now, since the tests above still need to know what was held.
    m_bNearArrowHeld = m_bFarArrowHeld = m_bThumbHeld = m_bThumbMoved = 0;
    Default();
}
