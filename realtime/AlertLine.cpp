/*
 * Turns an alert record into a line of text and finds the stock again from that text alone. The
 * two directions share no data but the line's layout, so the format string and the offsets counted
 * from the line's end must change together.
 */
#include "realtime/AlertLine.h"

#include "core/AlertTypeColor.h"
#include "core/QuotePacket.h"
#include "platform/base/textcodec.h"
#include "realtime/TextConvert.h"

#include <cwchar>
#include <cwctype>

const LPCWSTR SLANames[ALERT_TYPE_COUNT + 1] = {
    L"SLANames", L"火箭发射", L"快速反弹", L"高台跳水", L"加速下跌", L"大笔买入", L"大笔卖出", L"封涨停板", L"封跌停板",
    L"打开涨停", L"打开跌停", L"有大卖盘", L"有大买盘", L"拉升指数", L"打压指数", L"机构买单", L"机构卖单",
    L"机构吃货", L"机构吐货", L"买单分单", L"卖单分单", L"买入撤单", L"卖出撤单", L"买入新单", L"卖出新单",
};

LPCWSTR GetAlertTypeName(int nType)
{
    return nType >= 1 && nType <= ALERT_TYPE_COUNT ? SLANames[nType] : L"";
}

namespace {

// A text field of a record as wide text: at most its own bytes, converted from the ANSI code page.
template <std::size_t N>
CString FieldText(const char (&field)[N])
{
    // One element more than the field leaves room for the terminator when all N bytes are used.
    char szText[N + 1];
    CopyRecordText(szText, sizeof szText, field, N);
    wchar_t szWide[N + 1];
    return AnsiToWide(szText, static_cast<int>(N + 1), szWide, CP_THREAD_ACP) ? CString(szWide) : CString();
}

} // namespace

CString FormatAlertLine(const alert_t& alert, COLORREF* pColor)
{
    const int nType = alert.m_nType;
    if (pColor)
        *pColor = GetAlertTypeColor(nType);
    CString strLine;
    // The time holds the hour in its high byte and the minute in its low one: 0x0A05 gives
    // "10:05". In "%ul" the l is a literal letter, not a length modifier.
    strLine.Format(L"%d:%0.2d %s %s %f          %ul %s", alert.m_wTime >> 8, alert.m_wTime & 0xFF,
                   FieldText(alert.m_name).GetString(), GetAlertTypeName(nType), static_cast<double>(alert.m_fPrice),
                   static_cast<unsigned>(alert.m_dwMarket), FieldText(alert.m_code).GetString());
    return strLine;
}

BOOL ParseAlertLine(CString strLine, stockkey_t* pKey)
{
    // The offsets count from the end, so a trailing blank would shift them all.
    strLine.Trim();
    const int n = strLine.GetLength();
    if (n < 18 || !pKey)
        return FALSE;
    stockkey_t key{};
    const CStringA code(strLine.Right(6));
    CopyRecordText(key.m_szCode, sizeof key.m_szCode, code.GetString(), 6);
    // The market number as atol reads it: leading blanks, then the leading digits.
    const CString strMarket = strLine.Mid(n - 18, 10);
    unsigned long long nMarket = 0;
    int i = 0;
    while (i < strMarket.GetLength() && std::iswspace(static_cast<wint_t>(strMarket[i])))
        ++i;
    for (; i < strMarket.GetLength() && std::iswdigit(static_cast<wint_t>(strMarket[i])); ++i)
        nMarket = nMarket * 10 + static_cast<unsigned>(strMarket[i] - L'0');
    key.m_dwMarket = static_cast<DWORD>(nMarket);
    *pKey = key;
    return TRUE;
}
