// An INI file held in memory: read whole, answered and changed, written back whole in the
// encoding it was read in (UTF-16LE with the mark FF FE, or ANSI, which is GBK). Comments are
// kept (written back with ";"), lines end in CR LF.
#pragma once

#include "platform/base/wintypes.h"

#include <map>
#include <string>
#include <vector>

class CIniFile {
public:
    struct Section {
        std::vector<std::wstring> m_vecComments;            // comment lines, without ";"
        std::map<std::wstring, std::wstring> m_mapKeys;     // key -> value, ordered as stored
    };

    // Stores the path (Windows style; a relative path is taken from the current directory).
    explicit CIniFile(const std::wstring& strPath);
    virtual ~CIniFile() = default;

    // Reads and parses the file, creating it empty when it does not exist. TRUE when at least
    // one section exists afterwards.
    BOOL Load();
    // Writes every comment, section and key; the old file is replaced only once the new one is
    // written whole. FALSE (with one debug line) when it cannot be written.
    BOOL Save();

    // The value of the key, else strDefault. With case-insensitivity on (the default), section
    // and key names match without regard to the case of ASCII letters.
    std::wstring GetValue(const std::wstring& strSection, const std::wstring& strKey,
                          const std::wstring& strDefault = std::wstring()) const;
    // The value's leading decimal number (0 when there is none), else nDefault.
    int GetInt(const std::wstring& strSection, const std::wstring& strKey, int nDefault) const;
    // Sets the key of the section, adding either as needed; an existing name that matches
    // (as GetValue matches) keeps its spelling.
    void SetValue(const std::wstring& strSection, const std::wstring& strKey, const std::wstring& strValue);
    // SetValue with the number in decimal.
    void SetInt(const std::wstring& strSection, const std::wstring& strKey, int nValue);
    // Adds an empty section unless a matching one exists.
    void AddSection(const std::wstring& strName);
    // Appends a comment before the first section.
    void AddFileComment(const std::wstring& strText);
    // Appends a comment to a section; FALSE when the section does not exist.
    BOOL AddSectionComment(const std::wstring& strSection, const std::wstring& strText);

    // The name as it is compared: ASCII letters lowered when case-insensitivity is on.
    std::wstring CheckCase(std::wstring strName) const;
    // Parses text into the sections (what Load does after decoding the file).
    void Parse(const std::wstring& strText);

    std::map<std::wstring, Section> m_mapSections; // ordered by name as stored
    BOOL m_bCaseInsensitive = TRUE;
    std::wstring m_strPath;
    std::vector<std::wstring> m_vecFileComments;   // comments before the first section
    BOOL m_bUnicode = FALSE;                        // read as UTF-16LE (set by Load)

private:
    const Section* FindSection(const std::wstring& strName) const;
    Section* FindSection(const std::wstring& strName);
    Section& FindOrAddSection(const std::wstring& strName);
};
