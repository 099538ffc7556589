// Whole-file writes that survive a power cut and never write through a planted link.
//
// A temporary file is made anew (OpenNewFile), filled, flushed to the disk and renamed over its
// file, and the folder is flushed after the rename (ReplaceFileWith in files.h does the last two).
#pragma once

#include "platform/base/wintypes.h"

#include <string>

// With MOVEFILE_WRITE_THROUGH (MoveFileExW) the file's bytes reach the disk before the new name
// does.
#define MOVEFILE_WRITE_THROUGH 0x00000008

namespace plat {

// Makes a file anew for writing, for a temporary file: an entry already under its name (a
// leftover, or a link someone planted) is removed first, never followed or written into, and the
// file is created only where none is (O_CREAT | O_EXCL | O_NOFOLLOW). The descriptor, or -1 with
// errno set.
int OpenNewFile(LPCWSTR path);
// Flushes a file's bytes (never through a link at path), or the entries of the folder holding
// path, to the disk. FALSE with errno set on failure.
BOOL SyncFile(LPCWSTR path);
BOOL SyncFolderOf(LPCWSTR path);
// Test door, NULL in normal runs: told of each step that decides what a power cut leaves, with
// the native paths: "sync" (a file's bytes flushed), "sync folder" (a folder's entries flushed)
// and "rename" (from, to).
extern void (*g_pfnFileStep)(const char* szStep, const std::string& strPath, const std::string& strTo);

} // namespace plat
