// The stock-data library: containers of bars, quotes, minutes, deals, rights records and fund
// flow, the stock that holds them, and the archive the profile is written with.
//
// Every container keeps its records in ascending date or time order and exposes them in place by
// index (0 = oldest) with a count. Sorted inserts answer the index of the record, or -1 when the
// record was not taken.
#pragma once

#include "outside/tallybase/TallyRecords.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// K-line periods.
#define KTYPE_MIN5 1
#define KTYPE_MIN15 2
#define KTYPE_MIN30 3
#define KTYPE_MIN60 4
#define KTYPE_DAY 5
#define KTYPE_WEEK 6
#define KTYPE_MONTH 7
#define KTYPE_YEAR 8
#define KTYPE_MIN1 9

// Rights adjustment modes of CKData::ChangeCurFormat.
#define RIGHTS_NONE 1
#define RIGHTS_BACKWARD 2
#define RIGHTS_FORWARD 3

// A growable array of records kept in place; the base of every record container.
template <typename T>
class CSPRecordArray {
public:
    int GetSize() const { return static_cast<int>(m_records.size()); }
    BOOL IsEmpty() const { return m_records.empty(); }
    // Records in place; the index must be in [0, GetSize()).
    T& ElementAt(int i) { return m_records.at(static_cast<std::size_t>(i)); }
    const T& ElementAt(int i) const { return m_records.at(static_cast<std::size_t>(i)); }
    T& operator[](int i) { return ElementAt(i); }
    const T& operator[](int i) const { return ElementAt(i); }
    T* GetData() { return m_records.data(); }
    const T* GetData() const { return m_records.data(); }
    // Appends without keeping the order; callers append records already in order.
    int Add(const T& record)
    {
        m_records.push_back(record);
        return GetSize() - 1;
    }
    // Resizes; new records are zero. SetSize(0) empties.
    void SetSize(int n) { m_records.resize(n > 0 ? static_cast<std::size_t>(n) : 0, T{}); }
    void RemoveAll() { m_records.clear(); }
    void Clear() { m_records.clear(); }
    void RemoveAt(int i, int count = 1);

protected:
    std::vector<T> m_records;
};

class CDRData;

// K-line bars of one period of one stock.
class CKData : public CSPRecordArray<kdata_t> {
public:
    explicit CKData(int nKType = KTYPE_DAY);
    CKData(const CKData& other);
    CKData& operator=(const CKData& other);

    void SetKType(int nKType);
    int GetKType() const { return m_nKType; }

    // Inserts in date order; a bar whose date is already present replaces it. Answers the index.
    int InsertKDataSort(const kdata_t& bar);
    // Index of the bar of that date (day or minute code), or -1.
    int GetIndexByDate(DWORD date) const;

    // The main price of a bar: its close.
    float MaindataAt(int i) const;
    // Simple mean of the main prices of the `days` bars ending at index; FALSE when fewer bars.
    BOOL GetMA(double* pdOut, int nIndex, int nDays) const;
    BOOL GetMACLOSE(double* pdOut, int nIndex, int nDays) const;
    // Lowest low and highest high of the bars first..last (inclusive, clamped to the series);
    // FALSE when no bar is in range.
    BOOL GetMinMaxInfo(int nFirst, int nLast, float* pfMin, float* pfMax) const;
    // Whether the bar at index makes a new low (bHigh 0) or a new high (1) against the nDays
    // bars before it.
    BOOL IsNewValue(int nIndex, BOOL bHigh, int nDays) const;

    // Rights records used by ChangeCurFormat (copied).
    void SetDRData(const CDRData& drdata);
    // Rescales the series for rights: RIGHTS_NONE (raw prices), RIGHTS_BACKWARD (earliest prices
    // stay), RIGHTS_FORWARD (latest prices stay). Always works from the unadjusted series kept
    // aside. `dwDateLimit` and `dRatioLimit` are documented with the implementation.
    BOOL ChangeCurFormat(int nMode, DWORD dwDateLimit, double dRatioLimit);
    int GetCurFormat() const { return m_nCurFormat; }

    // Rebuild a week or month series from day bars (the target is emptied first).
    static BOOL DayToWeek(const CKData& day, CKData& week);
    static BOOL DayToMonth(const CKData& day, CKData& month);

private:
    int m_nKType;
    int m_nCurFormat = RIGHTS_NONE;
    std::vector<drdata_t> m_drRecords;
    std::vector<kdata_t> m_raw; // unadjusted copy while a rights mode other than none is active
};

class CReport : public CSPRecordArray<report_t> {
public:
    // Inserts in time order; a record of an existing time replaces it; a record older than the
    // newest held is not taken (-1).
    int InsertReportSort(const report_t& report);
};

class CMinute : public CSPRecordArray<minute_t> {
public:
    // Inserts in time order; the same minute replaces the record held.
    int InsertMinuteSort(const minute_t& minute);
};

class CDealData : public CSPRecordArray<deal_data_t> {
public:
    // Inserts in time order; a deal equal in time, price, volume and side to one held is not
    // taken again (-1).
    int InsertDealDataSort(const deal_data_t& deal);
};

class CDRData : public CSPRecordArray<drdata_t> {
public:
    // Inserts in date order; the same date replaces the record held.
    int InsertDRDataSort(const drdata_t& record);
};

class CFundFlowData : public CSPRecordArray<amount_day_data_t> {
public:
    // Inserts in date order; the same date replaces the record held.
    int InsertFFDataSort(const amount_day_data_t& record);
    // Index of the record of that day (binary search), or -1.
    int GetIndexByDate(DWORD date) const;
};

class CFFMinute : public CSPRecordArray<amount_minute_data_t> {
public:
    // Inserts in time order; the same time replaces the record held.
    int InsertFFMinuteSort(const amount_minute_data_t& record);
};

class CStockInfo {
public:
    void SetStockCode(DWORD dwMarket, const char* szCode);
    DWORD GetMarket() const { return m_dwMarket; }
    const char* GetStockCode() const { return m_szCode; }

private:
    DWORD m_dwMarket = 0;
    char m_szCode[16] = {};
};

// Everything held about one stock: its bars of every period, quotes, minutes, deals, rights
// records and fund flow.
class CStock {
public:
    CStock();
    void SetStockCode(DWORD dwMarket, const char* szCode);
    // Bars of a period code 1..9 (KTYPE_*); any other code gives the day bars.
    CKData& GetKData(int nKType);
    CKData& GetKDataDay() { return GetKData(KTYPE_DAY); }
    CMinute& GetMinute() { return m_minute; }
    CReport& GetReport() { return m_report; }
    CDealData& GetDealData() { return m_deals; }
    CDRData& GetDRData() { return m_drdata; }
    CFundFlowData& GetFundFlow() { return m_fundFlow; }
    CFFMinute& GetFFMinute() { return m_ffMinute; }
    CStockInfo& GetStockInfo() { return m_info; }
    // Empties every container; the code stays.
    void Clear();

private:
    CStockInfo m_info;
    std::vector<CKData> m_kdata; // index = period code - 1
    CMinute m_minute;
    CReport m_report;
    CDealData m_deals;
    CDRData m_drdata;
    CFundFlowData m_fundFlow;
    CFFMinute m_ffMinute;
};

// Array of unsigned 32-bit values (the period lists of the indicators).
class CSPDWordArray {
public:
    int GetSize() const { return static_cast<int>(m_values.size()); }
    DWORD& ElementAt(int i) { return m_values.at(static_cast<std::size_t>(i)); }
    DWORD ElementAt(int i) const { return m_values.at(static_cast<std::size_t>(i)); }
    DWORD& operator[](int i) { return ElementAt(i); }
    DWORD operator[](int i) const { return ElementAt(i); }
    DWORD GetAt(int i) const { return ElementAt(i); }
    DWORD* GetData() { return m_values.data(); }
    const DWORD* GetData() const { return m_values.data(); }
    int Add(DWORD value)
    {
        m_values.push_back(value);
        return GetSize() - 1;
    }
    void RemoveAll() { m_values.clear(); }
    void RemoveAt(int i, int count = 1);
    void SetSize(int n) { m_values.resize(n > 0 ? static_cast<std::size_t>(n) : 0, 0); }
    void Copy(const CSPDWordArray& other) { m_values = other.m_values; }
    bool operator==(const CSPDWordArray& other) const { return m_values == other.m_values; }
    // Stored as a 32-bit count followed by the values; a load that runs out of data leaves the
    // array empty and the archive in its failed state.
    void Serialize(class CSPArchive& ar);

private:
    std::vector<DWORD> m_values;
};

// ANSI (GBK) text.
class CSPString {
public:
    CSPString() = default;
    CSPString(const char* s) : m_str(s ? s : "") {}
    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    // The text as a wide string.
    std::wstring GetWide() const;

private:
    std::string m_str;
};

// A file for the archive. Open modes combine the flags below.
class CSPFile {
public:
    enum : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
    };
    CSPFile() = default;
    ~CSPFile();
    CSPFile(const CSPFile&) = delete;
    CSPFile& operator=(const CSPFile&) = delete;

    // Opens a file named with a Windows-style wide path (backslashes allowed).
    BOOL Open(const wchar_t* szFileName, UINT nOpenFlags);
    void Close();
    BOOL IsOpen() const { return m_fp != nullptr; }
    // Whole bytes read or written; 0 at the end or on failure.
    UINT Read(void* buffer, UINT nCount);
    BOOL Write(const void* buffer, UINT nCount);
    BOOL Flush();

private:
    std::FILE* m_fp = nullptr;
};

// Buffered binary archive over a CSPFile: little-endian 32-bit integers, IEEE doubles.
class CSPArchive {
public:
    enum Mode { store = 0, load = 1 };
    CSPArchive(CSPFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CSPArchive();
    CSPArchive(const CSPArchive&) = delete;
    CSPArchive& operator=(const CSPArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return !IsLoading(); }
    // Flushes a storing archive. The file stays open.
    void Close();
    // FALSE once a load ran past the end of the data or a write failed; values read after that
    // are 0.
    BOOL IsOk() const { return !m_bFailed; }

    CSPArchive& operator<<(int v);
    CSPArchive& operator<<(DWORD v);
    CSPArchive& operator<<(double v);
    CSPArchive& operator>>(int& v);
    CSPArchive& operator>>(DWORD& v);
    CSPArchive& operator>>(double& v);

    BOOL WriteBytes(const void* p, UINT n);
    BOOL ReadBytes(void* p, UINT n);

private:
    BOOL FlushBuffer();
    CSPFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    std::size_t m_nPos = 0; // load: read position in the buffer; store: bytes pending
    std::size_t m_nFill = 0; // load: bytes in the buffer
    bool m_bFailed = false;
};

class CSPTime {
public:
    // Seconds since 1970 now (the platform clock).
    static std::int64_t GetTickCount();
    explicit CSPTime(std::int64_t t = 0) : m_time(t) {}
    std::int64_t GetTime() const { return m_time; }
    // Day code YYYYMMDD of the China local date.
    DWORD ToStockTimeDay() const;

private:
    std::int64_t m_time;
};
