/*
 * Keeps one error code per thread, starting at ERROR_SUCCESS.
 */
#include "platform/base/lasterror.h"

namespace {
thread_local DWORD t_dwLastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_dwLastError; }
void SetLastError(DWORD dwErrCode) { t_dwLastError = dwErrCode; }
