#include "realtime/DetailCoreSeam.h"

#include "platform/base/files.h"
#include "platform/base/profile.h"

#include <cmath>

CString FormatBigNumber(double dValue, BOOL bInteger)
{
    CString s;
    const double dMagnitude = std::fabs(dValue);
    if (dMagnitude <= 9999.9999)
        s.Format(bInteger ? L"%.0f" : L"%.2f", dValue);
    else if (dMagnitude < 99999999.9999)
        s.Format(bInteger ? L"%.0f万" : L"%.2f万", dValue * 0.0001);
    else
        s.Format(L"%.2f亿", dValue * 0.00000001);
    return s;
}

BOOL CDetailIniFile::Load()
{
    if (PathFileExistsW(m_strPath.c_str()))
        return TRUE;
    m_bFailed = !plat::WriteFileBytes(m_strPath.c_str(), std::string());
    return !m_bFailed;
}

int CDetailIniFile::GetInt(LPCWSTR szSection, LPCWSTR szKey, int nDefault) const
{
    return static_cast<int>(GetPrivateProfileIntW(szSection, szKey, nDefault, m_strPath.c_str()));
}

void CDetailIniFile::SetInt(LPCWSTR szSection, LPCWSTR szKey, int nValue)
{
    CString strValue;
    strValue.Format(L"%d", nValue);
    if (!WritePrivateProfileStringW(szSection, szKey, strValue, m_strPath.c_str()))
        m_bFailed = TRUE;
}

BOOL CDetailIniFile::Save()
{
    return !m_bFailed;
}
