// COleDataObject: the receiving side's view of data offered by a COleDataSource (a drag that
// hovers over a drop target) or of the clipboard's text.
#pragma once

#include "platform/ole/COleDataSource.h"

#include <memory>
#include <vector>

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() = default;
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Looks at the source's data (not owned; it must outlive the attachment).
    void Attach(const COleDataSource* pSource) { m_pSource = pSource; }
    // Looks at the clipboard's text as it is now (CF_TEXT in GBK and CF_UNICODETEXT; a later
    // change of the clipboard is not seen). FALSE when another thread has the clipboard open.
    BOOL AttachClipboard();
    // Lets go of the data.
    void Release()
    {
        m_pSource = nullptr;
        m_pClipboard.reset();
    }
    BOOL IsDataAvailable(CLIPFORMAT cf) const;
    // The bytes of format cf; FALSE (and out emptied) when the data does not offer it.
    BOOL GetData(CLIPFORMAT cf, std::vector<BYTE>& out) const;

private:
    const COleDataSource* m_pSource = nullptr; // not owned, or m_pClipboard
    std::unique_ptr<COleDataSource> m_pClipboard; // the clipboard's data when attached to it
};
