#include "kline/KLineServices.h"

#include "core/QuotePacket.h"
#include "core/TechCatalogue.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "platform/base/debug.h"
#include "platform/wnd/CObject.h"

#include <cmath>

namespace {

// Whether a dialog class of another area is linked in; one debug line when it is not.
bool IsLinkedIn(const char* szClass, const char* szWhat)
{
    if (CRuntimeClass::FromName(szClass))
        return true;
    TRACE(L"kline: %s is not available (no class %s); nothing opens\n", CString(szWhat).GetString(),
          CString(szClass).GetString());
    return false;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

CString MakeInfoMineUrl(const CString& strBase, const char* szCode, int nNewsId)
{
    CString strUrl = strBase;
    strUrl += L"?StockNo=";
    for (int i = 0; szCode && i < 8 && szCode[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(szCode[i]);
        if (IsUnreserved(c))
            strUrl += CString(static_cast<wchar_t>(c));
        else
            strUrl.AppendFormat(L"%%%02X", c);
    }
    strUrl.AppendFormat(L"&Id=%d", nNewsId);
    return strUrl;
}

void OpenMarkerNews(const newsindex_t& news, BOOL bIndexChart)
{
    CtrellisDlg* pMain = GetExistingMainDlg();
    if (!pMain)
        return;
    if (bIndexChart) {
        pMain->ShowNewsStation(news.m_nNewsId);
    } else {
        pMain->ShowNewsStationWnd();
        if (auto* pPage = dynamic_cast<IInfoMinePage*>(pMain->GetNewsWnd())) {
            char szCode[9] = {};
            CopyRecordText(szCode, news.m_szCode);
            pPage->ShowInfoMine(szCode, news.m_nNewsId);
        } else {
            TRACE(L"kline: the news window has no information-mine page\n");
        }
    }
    pMain->SetNewsStationTitle(L"信息地雷");
}

void OpenHistoryMinutes(IDataRequest* pDataRequest, stockkey_t key, DWORD dwDate, float fPrevClose, CKData* pKData)
{
    // FIXME: construct CHisMinDlg with the data-request object, the key, the date, the previous
    // close and the series once the minute charts are in the library.
    if (!IsLinkedIn("CHisMinDlg", "the past day's minute chart"))
        return;
    TRACE(L"kline: CHisMinDlg of %u (previous close %.2f) is not wired yet\n", dwDate, fPrevClose);
    (void)pDataRequest;
    (void)key;
    (void)pKData;
}

void OpenRightsHistory(const CDRData& records)
{
    // FIXME: hand the records to CDRInfoDlg once the chart dialogs are in the library.
    if (!IsLinkedIn("CDRInfoDlg", "the rights history"))
        return;
    TRACE(L"kline: CDRInfoDlg is not wired yet\n");
    (void)records;
}

std::vector<CString> TechNoteLines(const CString& strShortName)
{
    std::vector<CString> lines{L"\n"};
    const auto& notes = GetTrellisApp()->m_mapTechNotes;
    auto it = notes.find(strShortName);
    if (it == notes.end() || it->second.empty())
        lines.push_back(L"该指标暂缺用法注释!\n");
    else
        lines.insert(lines.end(), it->second.begin(), it->second.end());
    return lines;
}

void OpenTechNotes(int nTechId)
{
    const CString strName = GetTechShortName(nTechId);
    if (strName.IsEmpty())
        return;
    // FIXME: hand the name and TechNoteLines(strName) to CTechParamNoteDlg once it is in the
    // library.
    if (!IsLinkedIn("CTechParamNoteDlg", "the indicator notes"))
        return;
    TRACE(L"kline: CTechParamNoteDlg of %s is not wired yet\n", strName.GetString());
}

CString FormatRightsTip(const drdata_t& record)
{
    CString strTip;
    strTip.Format(L"时间:%.2d-%.2d-%.2d", static_cast<int>(record.m_date / 10000),
                  static_cast<int>(record.m_date / 100 % 100), static_cast<int>(record.m_date % 100));
    const auto Line = [&](double v, LPCWSTR szFormat) {
        if (std::fabs(v) > 0.000001)
            strTip.AppendFormat(szFormat, v);
    };
    Line(record.m_fBonus * 10.0, L"\n每10股送转股比例:%0.3f股");
    Line(record.m_fRights * 10.0, L"\n每10股配股比例:%0.3f股");
    Line(record.m_fRightsPrice, L"\n每股配股价:%0.3f元");
    Line(record.m_fDividend * 10.0, L"\n每10股派现金:%0.3f元");
    return strTip;
}

CString FormatAmount(double dAmount)
{
    CString s;
    if (dAmount >= -9999.9999 && dAmount <= 9999.9999)
        s.Format(L"%.0f", dAmount);
    else if (std::fabs(dAmount) < 99999999.9999)
        s.Format(L"%.0f万", dAmount * 0.0001);
    else
        s.Format(L"%.2f亿", dAmount * 1e-8);
    return s;
}
