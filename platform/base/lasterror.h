// The calling thread's last-error code, as the Windows functions of this platform leave it.
#pragma once

#include "platform/base/wintypes.h"

#define ERROR_SUCCESS 0L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
