// What the K-line engine asks of the rest of the library: the dialogs it opens, the news window,
// and a few texts it shows.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "platform/base/cstring.h"

#include <vector>

class CKData;
class CDRData;
class IDataRequest;

// Opens the news of a marker: on an index chart the station's page of the news id, else the
// stock's information-mine page of the news window (its code and news id); then titles the
// station "信息地雷". Nothing without a main dialog.
void OpenMarkerNews(const newsindex_t& news, BOOL bIndexChart);

// The past day's minute chart of a bar (CHisMinDlg), modal.
void OpenHistoryMinutes(IDataRequest* pDataRequest, stockkey_t key, DWORD dwDate, float fPrevClose, CKData* pKData);
// The rights history dialog (CDRInfoDlg) over the records, modal.
void OpenRightsHistory(const CDRData& records);
// The usage notes dialog of an indicator (CTechParamNoteDlg), modal; nothing for an id without
// a short name.
void OpenTechNotes(int nTechId);
// The lines the notes dialog shows for an indicator's short name: "\n", then the notes stored
// under the name (TechIndexNote.dat), or "该指标暂缺用法注释!\n" when there are none.
std::vector<CString> TechNoteLines(const CString& strShortName);

// The tip of a rights marker: "时间:yy-mm-dd", then a line for each non-zero value (bonus and
// rights shares and cash per ten shares, the rights price per share).
CString FormatRightsTip(const drdata_t& record);
