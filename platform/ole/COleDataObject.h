// COleDataObject: the receiving side's view of data offered by a COleDataSource (a drag that
// hovers over a drop target, or, with the clipboard, what was copied).
#pragma once

#include "platform/ole/COleDataSource.h"

#include <vector>

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() = default;
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Looks at the source's data (not owned; it must outlive the attachment).
    void Attach(const COleDataSource* pSource) { m_pSource = pSource; }
    // Lets go of the data.
    void Release() { m_pSource = nullptr; }
    BOOL IsDataAvailable(CLIPFORMAT cf) const;
    // The bytes of format cf; FALSE (and out emptied) when the data does not offer it.
    BOOL GetData(CLIPFORMAT cf, std::vector<BYTE>& out) const;

private:
    const COleDataSource* m_pSource = nullptr; // not owned
};
