// Handing a packet from the data-request object's thread to a window on the user-interface
// thread. Every IQuoteDataCallBack::OnQuoteData does nothing else.
#pragma once

#include "core/QuoteRecords.h"

// The window layer's blocking send: returns once the window's handler has run on its thread.
LRESULT SendMessageW(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Sends the packet to hWnd as nMsg (WM_QUOTE_DATA unless the receiver has its own number) with
// wParam 0 and lParam the packet, and returns when the handler has returned, so that the packet
// stays valid while the handler reads it.
inline void MarshalQuotePacket(HWND hWnd, void* pPacket, UINT nMsg = WM_QUOTE_DATA)
{
    SendMessageW(hWnd, nMsg, 0, reinterpret_cast<LPARAM>(pPacket));
}
