/*
 * Keeps the source's bytes by format and hands the source to the drag loop.
 */
#include "platform/ole/COleDataSource.h"

#include "platform/ole/DragDrop.h"

void COleDataSource::CacheData(CLIPFORMAT cf, const void* pData, std::size_t nSize)
{
    const auto* p = static_cast<const BYTE*>(pData);
    // A null pointer stores an empty entry, so FindData then answers an empty vector, not null.
    m_formats[cf] = p ? std::vector<BYTE>(p, p + nSize) : std::vector<BYTE>();
}

const std::vector<BYTE>* COleDataSource::FindData(CLIPFORMAT cf) const
{
    auto it = m_formats.find(cf);
    return it == m_formats.end() ? nullptr : &it->second;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, COleDropSource*)
{
    return plat::RunDragDrop(*this, dwEffects);
}
