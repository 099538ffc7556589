/*
 * Load reads the whole file, notes its encoding and decodes it to wide text; Parse splits that
 * into lines and files each entry under the section opened last. Lookups and edits then work on
 * the maps in memory, and edits reach the disk only through Save, which rebuilds the text from
 * those maps. Because the maps are ordered by name, sections and keys are written in that order,
 * not in the order they were read. Name lookups try the exact spelling first and compare without
 * case only when that fails.
 */
#include "core/IniFile.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"

#include <climits>
#include <cstdio>
#include <cwchar>

namespace {

constexpr char kUtf16Mark[] = "\xFF\xFE";

// A character that can start a line of text: no C0 or C1 control and no DEL. Chinese text is
// printable whatever the C library's locale says.
bool IsPrintable(wchar_t ch) { return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0); }

// Blanks and tabs in any mix at both ends ("\t key \t" is "key").
std::wstring Trim(const std::wstring& s)
{
    const std::size_t nFirst = s.find_first_not_of(L" \t");
    if (nFirst == std::wstring::npos)
        return std::wstring();
    // The second search cannot fail, since a character to keep was found above. For "\t key \t"
    // the first is at 2 and the last at 4, so 3 characters are taken.
    return s.substr(nFirst, s.find_last_not_of(L" \t") - nFirst + 1);
}

} // namespace

CIniFile::CIniFile(const std::wstring& strPath) : m_strPath(strPath) {}

std::wstring CIniFile::CheckCase(std::wstring strName) const
{
    if (m_bCaseInsensitive)
        for (wchar_t& ch : strName)
            if (ch >= L'A' && ch <= L'Z')
                ch = static_cast<wchar_t>(ch - L'A' + L'a');
    return strName;
}

// The exact lookup uses the map's order; the fallback walks all sections and takes the first whose
// lowered name matches. With both [Net] and [net] stored, each is therefore still reachable by its
// own spelling.
const CIniFile::Section* CIniFile::FindSection(const std::wstring& strName) const
{
    if (const auto it = m_mapSections.find(strName); it != m_mapSections.end())
        return &it->second;
    if (!m_bCaseInsensitive)
        return nullptr;
    const std::wstring strWanted = CheckCase(strName);
    for (const auto& [name, section] : m_mapSections)
        if (CheckCase(name) == strWanted)
            return &section;
    return nullptr;
}

CIniFile::Section* CIniFile::FindSection(const std::wstring& strName)
{
    return const_cast<Section*>(static_cast<const CIniFile*>(this)->FindSection(strName));
}

CIniFile::Section& CIniFile::FindOrAddSection(const std::wstring& strName)
{
    if (Section* pSection = FindSection(strName))
        return *pSection;
    // A map does not move its elements when it grows, so the returned reference stays valid while
    // other sections are added.
    return m_mapSections[strName];
}

BOOL CIniFile::Load()
{
    std::optional<std::string> bytes = plat::ReadFileBytes(m_strPath.c_str());
    if (!bytes) {
        // A missing file is created empty, so that the caller's later Save finds its place.
        // Only where nothing is: a file that cannot be read, or a link, is never written over.
        if (plat::GetEntryKind(m_strPath.c_str()) != plat::EntryKind::None ||
            !plat::WriteFileBytes(m_strPath.c_str(), std::string()))
            TRACE(L"cannot open %s\n", m_strPath.c_str());
        return FALSE;
    }
    // Save writes in the encoding noted here. A file shorter than two bytes cannot hold the mark
    // and counts as ANSI.
    m_bUnicode = bytes->size() >= 2 && bytes->compare(0, 2, kUtf16Mark) == 0;
    std::wstring strText;
    if (m_bUnicode) {
        strText = plat::Utf16LeToWide(std::string_view(*bytes).substr(2));
    } else {
        std::string ansi;
        ansi.reserve(bytes->size());
        // Drops a CR only when an LF follows; a lone CR stays. Working on bytes before decoding
        // cannot split a GBK character, because neither value occurs as a second byte there.
        for (std::size_t i = 0; i < bytes->size(); ++i)
            if (!((*bytes)[i] == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n'))
                ansi += (*bytes)[i];
        strText = plat::GbkToWide(ansi);
    }
    // The maps are not emptied first, so loading again into the same object merges the file into
    // what is already held, and its comments are appended once more.
    Parse(strText);
    return m_mapSections.empty() ? FALSE : TRUE;
}

void CIniFile::Parse(const std::wstring& strText)
{
    std::wstring strSection;
    std::size_t nPos = 0;
    while (nPos < strText.size()) {
        std::size_t nEnd = strText.find(L'\n', nPos);
        if (nEnd == std::wstring::npos)
            nEnd = strText.size();
        std::wstring line = strText.substr(nPos, nEnd - nPos);
        // Steps past the line feed; after a last line without one, this passes the end of the text
        // and stops the loop.
        nPos = nEnd + 1;

        const std::size_t nText = line.find_first_not_of(L'\t');
        line.erase(0, nText == std::wstring::npos ? line.size() : nText);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (!IsPrintable(line[0]))
            TRACE(L"ini %s: line starting with character %d read as it stands\n", m_strPath.c_str(),
                  static_cast<int>(line[0]));

        // The first of the four marks decides what the line is, and later ones are plain text:
        // "a=b;c" sets a to "b;c", while "a;b=c" is the comment "b=c".
        const std::size_t nMark = line.find_first_of(L";#[=");
        // A line without a mark is not stored, so the next Save leaves it out.
        if (nMark == std::wstring::npos)
            continue;
        switch (line[nMark]) {
        case L';':
        case L'#': {
            std::wstring strComment = line.substr(nMark + 1);
            if (!m_mapSections.empty())
                FindOrAddSection(strSection).m_vecComments.push_back(std::move(strComment));
            else
                m_vecFileComments.push_back(std::move(strComment));
            break;
        }
        case L'=':
            // A key ahead of any header goes into a section with an empty name, which Save writes
            // as "[]" and Parse reads back the same way. When a key repeats, the later value wins.
            SetValue(strSection, Trim(line.substr(0, nMark)), Trim(line.substr(nMark + 1)));
            break;
        default: { // '['
            // The last bracket closes the name, so "[a]b]" names "a]b", and blanks inside the
            // brackets are kept. A header without a closing bracket is skipped, and the keys after
            // it stay in the previous section.
            const std::size_t nClose = line.rfind(L']');
            if (nClose == std::wstring::npos || nClose < nMark)
                break;
            strSection = line.substr(nMark + 1, nClose - nMark - 1);
            AddSection(strSection);
            break;
        }
        }
    }
}

BOOL CIniFile::Save()
{
    std::wstring strText;
    const auto addLine = [&strText](const std::wstring& line) {
        strText += line;
        strText += L"\r\n";
    };
    for (const std::wstring& strComment : m_vecFileComments)
        addLine(L";" + strComment);
    // The blank line is only for the reader; Parse skips empty lines, so they do not pile up over
    // repeated loads and saves.
    if (!m_vecFileComments.empty())
        addLine(L"");
    for (const auto& [strName, section] : m_mapSections) {
        addLine(L"[" + strName + L"]");
        for (const std::wstring& strComment : section.m_vecComments)
            addLine(L";" + strComment);
        for (const auto& [strKey, strValue] : section.m_mapKeys)
            addLine(strKey + L"=" + strValue);
        addLine(L"");
    }
    // The mark was cut off before decoding, so it is put back here. An object that never loaded a
    // UTF-16 file writes GBK unless m_bUnicode is set by hand.
    const std::string bytes =
        m_bUnicode ? std::string(kUtf16Mark, 2) + plat::WideToUtf16Le(strText) : plat::WideToGbk(strText);
    if (!plat::WriteFileBytes(m_strPath.c_str(), bytes)) {
        TRACE(L"ini %s: not saved\n", m_strPath.c_str());
        return FALSE;
    }
    return TRUE;
}

std::wstring CIniFile::GetValue(const std::wstring& strSection, const std::wstring& strKey,
                                const std::wstring& strDefault) const
{
    const Section* pSection = FindSection(strSection);
    if (!pSection)
        return strDefault;
    if (const auto it = pSection->m_mapKeys.find(strKey); it != pSection->m_mapKeys.end())
        return it->second;
    if (m_bCaseInsensitive) {
        const std::wstring strWanted = CheckCase(strKey);
        for (const auto& [key, value] : pSection->m_mapKeys)
            if (CheckCase(key) == strWanted)
                return value;
    }
    return strDefault;
}

int CIniFile::GetInt(const std::wstring& strSection, const std::wstring& strKey, int nDefault) const
{
    const std::wstring strValue = GetValue(strSection, strKey, std::to_wstring(nDefault));
    // Parsing in a wider type lets too large a number be clamped: "3000000000" gives 2147483647.
    // "12px" gives 12. A missing key takes the same path with the default's own digits.
    const long long n = std::wcstoll(strValue.c_str(), nullptr, 10);
    return static_cast<int>(n < INT_MIN ? INT_MIN : (n > INT_MAX ? INT_MAX : n));
}

void CIniFile::SetValue(const std::wstring& strSection, const std::wstring& strKey, const std::wstring& strValue)
{
    Section& section = FindOrAddSection(strSection);
    if (const auto it = section.m_mapKeys.find(strKey); it != section.m_mapKeys.end()) {
        it->second = strValue;
        return;
    }
    if (m_bCaseInsensitive) {
        // Without this scan, setting "PORT" where "Port" is stored would add a second key, and a
        // lookup by either spelling could then give a different value.
        const std::wstring strWanted = CheckCase(strKey);
        for (auto& [key, value] : section.m_mapKeys)
            if (CheckCase(key) == strWanted) {
                value = strValue;
                return;
            }
    }
    section.m_mapKeys.emplace(strKey, strValue);
}

void CIniFile::SetInt(const std::wstring& strSection, const std::wstring& strKey, int nValue)
{
    SetValue(strSection, strKey, std::to_wstring(nValue));
}

void CIniFile::AddSection(const std::wstring& strName) { FindOrAddSection(strName); }

void CIniFile::AddFileComment(const std::wstring& strText) { m_vecFileComments.push_back(strText); }

BOOL CIniFile::AddSectionComment(const std::wstring& strSection, const std::wstring& strText)
{
    Section* pSection = FindSection(strSection);
    if (!pSection)
        return FALSE;
    pSection->m_vecComments.push_back(strText);
    return TRUE;
}
