// The records that carry view requests: the host's request (message 4113), the library's own
// view command, and the current-view record reported to the host (message 4111).
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <cstring>

class IViewRequest;

// Host view request of message 4113; owned by the host, read only during the message.
struct viewreq_t {
    BYTE m_bFlags; // bit 0: do not record the tab panels' page switches in the view history
    BYTE m_reserved1[3];
    int m_nKind; // 0 stock key, 1 text, 2 ignored, other: view id only
    BYTE m_reserved8[4];
    int m_nViewId;
    union {
        struct {
            DWORD m_dwMarket; // kind 0
            char m_szCode[6]; // kind 0: six characters, not terminated
        } stock;
        char m_szText[20]; // kind 1: NUL-terminated, at most 19 characters
    };
};
static_assert(sizeof(viewreq_t) == 36);
static_assert(offsetof(viewreq_t, m_nKind) == 4 && offsetof(viewreq_t, m_nViewId) == 12 &&
              offsetof(viewreq_t, stock) == 16 && offsetof(viewreq_t, m_szText) == 16);

// The view command every view request becomes; zero-filled before use.
struct viewcmd_t {
    int nKind;      // 0 show the view; 1 for the stock in dwMarket/szCode; 2 pass szCmd
    int nViewId;
    DWORD dwMarket; // with szCode, laid out as a stockkey_t
    char szCode[16];
    char szCmd[24];
};
static_assert(sizeof(viewcmd_t) == 52 && offsetof(viewcmd_t, szCode) == 12 && offsetof(viewcmd_t, szCmd) == 28);

// A kind-0 command built from a host request object (message 4114) carries the object in the last
// bytes of szCmd; it is valid only while the panel handles the command.
constexpr std::size_t VIEWCMD_REQUEST_OFFSET = sizeof(viewcmd_t::szCmd) - sizeof(IViewRequest*);
inline void SetViewCmdRequest(viewcmd_t* pCmd, IViewRequest* pRequest)
{
    std::memcpy(pCmd->szCmd + VIEWCMD_REQUEST_OFFSET, &pRequest, sizeof pRequest);
}
// The request object of a kind-0 command, or NULL.
inline IViewRequest* GetViewCmdRequest(const viewcmd_t* pCmd)
{
    IViewRequest* pRequest = nullptr;
    if (pCmd && pCmd->nKind == 0)
        std::memcpy(&pRequest, pCmd->szCmd + VIEWCMD_REQUEST_OFFSET, sizeof pRequest);
    return pRequest;
}

#pragma pack(push, 1)
// The current view reported to the host with message 4111: 18 bytes.
struct curview_t {
    int nViewId;
    DWORD dwMarket;
    char szCode[10]; // the first six code characters, the rest zero; all zero without a stock
};
#pragma pack(pop)
static_assert(sizeof(curview_t) == 18);
