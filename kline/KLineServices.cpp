/*
 * Opens the chart's dialogs and news window and builds the texts they show. Each modal opener
 * fills a dialog on the stack and returns only when DoModal does, so the objects whose addresses
 * it passes must outlive just that call. OpenTechNotes turns an id into a short name, which
 * TechNoteLines then looks up.
 */
#include "kline/KLineServices.h"

#include "indicators/dlg/TechParamNoteDlg.h"
#include "kline/ChartInfoDlgs.h"
#include "realtime/HisMinDlg.h"

#include "core/INewsStationDlg.h"
#include "core/ListFormat.h"
#include "core/QuotePacket.h"
#include "core/TechCatalogue.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "platform/base/debug.h"
#include "platform/wnd/CObject.h"

#include <cmath>

void OpenMarkerNews(const newsindex_t& news, BOOL bIndexChart)
{
    CtrellisDlg* pMain = GetExistingMainDlg();
    if (!pMain)
        return;
    if (bIndexChart) {
        pMain->ShowNewsStation(news.m_nNewsId);
    } else {
        pMain->ShowNewsStationWnd();
        // The window is fetched only after ShowNewsStationWnd was asked to show it. The cast gives
        // null both for no window and for one of another type; the title below is set in either
        // case.
        if (auto* pNews = dynamic_cast<INewsStationDlg*>(pMain->GetNewsWnd())) {
            char szCode[9] = {};
            CopyRecordText(szCode, news.m_szCode);
            pNews->ShowInfoMine(szCode, news.m_nNewsId);
        } else {
            TRACE(L"kline: no news window to show the news of a mark\n");
        }
    }
    pMain->SetNewsStationTitle(L"信息地雷");
}

void OpenHistoryMinutes(IDataRequest* pDataRequest, stockkey_t key, DWORD dwDate, float fPrevClose, CKData* pKData)
{
    CHisMinDlg dlg;
    dlg.m_pDataRequest = pDataRequest;
    dlg.m_key = key;
    dlg.m_nDate = static_cast<int>(dwDate);
    dlg.m_fPrevClose = fPrevClose;
    dlg.m_pDayBars = pKData;
    dlg.DoModal();
}

void OpenRightsHistory(const CDRData& records)
{
    CDRInfoDlg dlg;
    dlg.m_pDRData = &records;
    dlg.DoModal();
}

std::vector<CString> TechNoteLines(const CString& strShortName)
{
    std::vector<CString> lines{L"\n"};
    const auto& notes = GetTrellisApp()->m_mapTechNotes;
    auto it = notes.find(strShortName);
    // A name stored with no lines counts as missing, so the result has at least two entries.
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
    CTechParamNoteDlg dlg;
    dlg.m_strTechName = strName;
    dlg.m_lstNoteLines = TechNoteLines(strName);
    dlg.DoModal();
}

CString FormatRightsTip(const drdata_t& record)
{
    CString strTip;
    // The precision 2 is a minimum, not a cut: 20240315 gives 2024-03-15, with the year in full.
    strTip.Format(L"时间:%.2d-%.2d-%.2d", static_cast<int>(record.m_date / 10000),
                  static_cast<int>(record.m_date / 100 % 100), static_cast<int>(record.m_date % 100));
    const auto Line = [&](double v, LPCWSTR szFormat) {
        if (std::fabs(v) > 0.000001)
            strTip.AppendFormat(szFormat, v);
    };
    // Shares and cash are stored per share and scaled before the zero test: a bonus of 0.3 shows
    // as 3.000.
    Line(record.m_fBonus * 10.0, L"\n每10股送转股比例:%0.3f股");
    Line(record.m_fRights * 10.0, L"\n每10股配股比例:%0.3f股");
    Line(record.m_fRightsPrice, L"\n每股配股价:%0.3f元");
    Line(record.m_fDividend * 10.0, L"\n每10股派现金:%0.3f元");
    return strTip;
}
