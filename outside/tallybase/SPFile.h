// A binary file for the archive.
#pragma once

#include "platform/base/files.h"

class CSPFile {
public:
    // Open modes; combine one access mode with modeCreate.
    enum : UINT {
        modeRead = 0x0000,      // read an existing file
        modeWrite = 0x0001,     // write; without modeCreate an existing file, kept and written from its start
        modeReadWrite = 0x0002, // read and write
        modeCreate = 0x1000,    // create the file, or empty an existing one
        // Create a new file where none is, for a temporary file: an entry under its name (a
        // link someone planted) is removed, never followed or written through.
        modeCreateNew = 0x10000,
    };
    CSPFile() = default;
    ~CSPFile();
    CSPFile(const CSPFile&) = delete;
    CSPFile& operator=(const CSPFile&) = delete;

    // Opens a file named with a Windows-style wide path: backslashes are folder separators, and a
    // relative path is taken from the current directory. A file already open is closed first.
    BOOL Open(const wchar_t* szFileName, UINT nOpenFlags);
    void Close();
    BOOL IsOpen() const { return m_file.IsOpen(); }
    // Bytes read, fewer at the end of the file; 0 at the end, on failure or when not open.
    UINT Read(void* buffer, UINT nCount);
    // TRUE when every byte was written.
    BOOL Write(const void* buffer, UINT nCount);
    BOOL Flush();

private:
    // A CFile that can also be opened on a file made anew.
    class CNewFile : public CFile {
    public:
        BOOL OpenNew(const wchar_t* szFileName);
    };
    CNewFile m_file; // the open modes have CFile's values
};
