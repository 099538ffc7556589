#include "realtime/FundPieChart.h"

#include "core/ColorFont.h"
#include "core/QuotePacket.h"
#include "realtime/FundFlowClasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// Carries a boundary line on from its end point outward until it meets the disc's outline, so
// that the slices on either side of it are closed for their fills: LineTo leaves the end point
// out, and the truncated end can stop a pixel or two inside the outline.
void CloseBoundary(CDC* pDC, int cx, int cy, double dAngle, CPoint end, int nOutline)
{
    const double dEnd = std::hypot(end.x - cx, end.y - cy);
    if (dEnd >= nOutline)
        return; // the line reached the outline
    pDC->SetPixel(end, RGB(0, 0, 0));
    CPoint last = end;
    for (double d = dEnd + 0.5; d <= nOutline; d += 0.5) {
        const CPoint p(cx + static_cast<int>(std::lround(d * std::cos(dAngle))),
                       cy - static_cast<int>(std::lround(d * std::sin(dAngle))));
        if (p == last)
            continue;
        if (pDC->GetPixel(p) == RGB(0, 0, 0))
            return; // the outline
        pDC->SetPixel(p, RGB(0, 0, 0));
        last = p;
    }
}

} // namespace

CFundPieChart::CFundPieChart(Side side, LPCWSTR szCaption, COLORREF clrLeader)
    : m_side(side), m_szCaption(szCaption), m_clrLeader(clrLeader)
{
}

CFundPieChart::~CFundPieChart() = default;

BOOL CFundPieChart::SetStock(stockkey_t key)
{
    if (key.m_szCode[0] == '\0')
        return FALSE;
    m_stock = key;
    return TRUE;
}

BOOL CFundPieChart::ClearData()
{
    m_lastSnap = ffsnap_t{};
    return TRUE;
}

void CFundPieChart::RemoveAllValues()
{
    m_values.clear();
    m_dTotal = 0;
}

BOOL CFundPieChart::AddValue(double dValue, const wchar_t* szLabel)
{
    const double dAmount = dValue > 0 ? dValue : 0.0;
    m_values.push_back(std::make_unique<piechart_value_t>(piechart_value_t{dAmount, szLabel}));
    m_dTotal += dAmount;
    return TRUE;
}

BOOL CFundPieChart::AddColor(COLORREF clr)
{
    auto pBrush = std::make_unique<CBrush>();
    if (!pBrush->CreateSolidBrush(clr))
        return FALSE;
    m_brushes.push_back(std::move(pBrush));
    return TRUE;
}

void CFundPieChart::RemoveAllColors()
{
    m_brushes.clear();
}

void CFundPieChart::OnFundFlow(const quote_packet_t* pPacket)
{
    if (!pPacket || pPacket->m_nType != PK_FF_MINUTE)
        return;
    for (const ffsnap_t& snap : GetPacketRecords<ffsnap_t>(pPacket)) {
        if (!IsSameStock(snap.m_dwMarket, snap.m_szCode, m_stock))
            continue;
        m_lastSnap = snap;
        RemoveAllValues();
        for (const fund_class_t& c : kFundClasses) {
            const auto& amounts = snap.m_class[c.nClass];
            AddValue(m_side == Side::Buy ? amounts.m_fBuy : amounts.m_fSell, c.szLabel);
        }
    }
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->Invalidate(TRUE);
}

void CFundPieChart::Draw(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    std::unique_ptr<CClientDC> pClientDC;
    if (!pDC) {
        pClientDC = std::make_unique<CClientDC>(m_pOwner);
        pDC = pClientDC.get();
    }
    if (m_values.empty())
        return;
    const int nWidth = nRight - nLeft, nHeight = nBottom - nTop;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, nWidth, nHeight);
    CBitmap* pOldBitmap = dcMem.SelectObject(&bitmap);
    const CRect rc(0, 0, nWidth, nHeight);
    dcMem.FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    CString strCaption;
    if (m_nStyle & PIE_STYLE_DISC) {
        DrawDisc(&dcMem, rc);
        strCaption = m_szCaption;
    }
    CFont* pOld = GetColorFont()->SelectFont(&dcMem, CColorFont::lfGraphSmall, m_bLargeFont);
    dcMem.SetTextColor(Role(CColorFont::clrTechTitle));
    CRect rcCaption(3, 3, 100, 20);
    dcMem.DrawText(strCaption, &rcCaption, 0);
    dcMem.SelectObject(pOld);
    pDC->BitBlt(nLeft, nTop, nWidth, nHeight, &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(pOldBitmap);
}

void CFundPieChart::DrawDisc(CDC* pDC, const CRect& rc)
{
    const double r = std::min(rc.Width() * 0.25, rc.Height() * 0.25);
    const int g = static_cast<int>(r);
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2 + 1;
    // The memory DC's own pen and brush: a black outline round a white disc.
    pDC->Ellipse(cx - g, cy - g, cx + g, cy + g);
    if (!(m_dTotal > 0))
        return; // five zero amounts: no slices and no shares
    pDC->MoveTo(cx, cy);
    pDC->LineTo(cx + g, cy);
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bLargeFont);
    double a = 0;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const double v = m_values[i]->dValue;
        const double sweep = v * 2 * std::numbers::pi / m_dTotal;
        a += sweep;
        pDC->MoveTo(cx, cy);
        const CPoint end(cx + static_cast<int>(r * std::cos(a)), cy - static_cast<int>(r * std::sin(a)));
        pDC->LineTo(end);
        CloseBoundary(pDC, cx, cy, a, end, g);

        // The share at the end of a leader line from the slice's middle, outward.
        const double m = a - sweep * 0.5;
        const CPoint p0(cx + static_cast<int>(r * std::cos(m)), cy - static_cast<int>(r * std::sin(m)));
        const CPoint p1(cx + static_cast<int>(1.2 * r * std::cos(m)), cy - static_cast<int>(1.2 * r * std::sin(m)));
        const CPoint e(p1.x > cx ? p1.x + 15 : p1.x - 15, p1.y);
        {
            CPen pen(PS_SOLID, 1, m_clrLeader);
            CPen* pOldPen = pDC->SelectObject(&pen);
            pDC->MoveTo(p0);
            pDC->LineTo(p1);
            pDC->LineTo(e);
            pDC->SelectObject(pOldPen);
        }
        CString strShare;
        strShare.Format(L"%.1f%%", v * 100 / m_dTotal);
        pDC->SetTextColor(Role(CColorFont::clrText));
        // The share stays inside its half: at the left or right edge it moves in.
        const int nWidth = pDC->GetTextExtent(strShare).cx;
        const int xCentre = rc.Width() > nWidth + 2 ? std::clamp(static_cast<int>(e.x), rc.left + 1 + nWidth / 2,
                                                                  rc.right - 1 - (nWidth - nWidth / 2))
                                                    : static_cast<int>(e.x);
        CRect rcShare(xCentre - 30, p1.y - 4, xCentre + 30, p1.y + 26);
        pDC->DrawText(strShare, &rcShare, DT_CENTER | DT_VCENTER);

        // The slice's fill from a point inside it, up to the black outline and boundaries; a
        // slice too thin to hold the point stays white.
        const CPoint q(cx + static_cast<int>(0.8 * r * std::cos(m)), cy - static_cast<int>(0.8 * r * std::sin(m)));
        if (pDC->GetPixel(q) != RGB(0, 0, 0) && !m_brushes.empty()) {
            CBrush* pOldBrush = pDC->SelectObject(m_brushes[i % m_brushes.size()].get());
            pDC->FloodFill(q.x, q.y, RGB(0, 0, 0));
            pDC->SelectObject(pOldBrush);
        }
    }
    pDC->SelectObject(pOldFont);
}
