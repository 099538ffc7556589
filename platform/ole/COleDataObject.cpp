/*
 * Answers format queries from the attached source, copying the bytes out; with no source attached,
 * every format counts as absent.
 */
#include "platform/ole/COleDataObject.h"

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cf) const
{
    return m_pSource && m_pSource->FindData(cf) ? TRUE : FALSE;
}

BOOL COleDataObject::GetData(CLIPFORMAT cf, std::vector<BYTE>& out) const
{
    out.clear();
    const std::vector<BYTE>* data = m_pSource ? m_pSource->FindData(cf) : nullptr;
    if (!data)
        return FALSE;
    out = *data;
    return TRUE;
}
