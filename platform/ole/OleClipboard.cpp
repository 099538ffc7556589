// The data sources and objects over the clipboard: a source's formats go onto it as blocks of
// global memory, and an object attached to it holds a copy of its text blocks.
#include "platform/ole/COleDataObject.h"
#include "platform/ole/COleDataSource.h"

#include "platform/base/debug.h"
#include "platform/wnd/winuser.h"

#include <cstring>

namespace {

HGLOBAL CopyToBlock(const std::vector<BYTE>& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.empty() ? 1 : bytes.size());
    if (void* p = ::GlobalLock(h)) {
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        ::GlobalUnlock(h);
    }
    return h;
}

std::vector<BYTE> CopyFromBlock(HGLOBAL h)
{
    std::vector<BYTE> bytes;
    if (const auto* p = static_cast<const BYTE*>(::GlobalLock(h))) {
        bytes.assign(p, p + ::GlobalSize(h));
        ::GlobalUnlock(h);
    }
    return bytes;
}

} // namespace

void COleDataSource::SetClipboard()
{
    if (!::OpenClipboard(nullptr)) {
        TRACE(L"COleDataSource: the clipboard is held by another thread; nothing was copied\n");
        delete this;
        return;
    }
    ::EmptyClipboard();
    for (const auto& [cf, bytes] : m_formats) {
        HGLOBAL h = CopyToBlock(bytes);
        if (!::SetClipboardData(cf, h))
            ::GlobalFree(h);
    }
    ::CloseClipboard();
    delete this;
}

BOOL COleDataObject::AttachClipboard()
{
    Release();
    if (!::OpenClipboard(nullptr))
        return FALSE;
    auto pCopy = std::make_unique<COleDataSource>();
    for (CLIPFORMAT cf : {CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_UNICODETEXT)})
        if (HANDLE h = ::GetClipboardData(cf))
            pCopy->CacheData(cf, CopyFromBlock(h));
    ::CloseClipboard();
    m_pClipboard = std::move(pCopy);
    m_pSource = m_pClipboard.get();
    return TRUE;
}
