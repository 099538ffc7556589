// COleDataSource: data offered to others in one or more formats, by drag and drop or on the
// clipboard. It holds its own copy of the bytes of every format.
#pragma once

#include "platform/ole/OleDefs.h"
#include "platform/wnd/CCmdTarget.h"

#include <map>
#include <vector>

class COleDropSource;

class COleDataSource : public CCmdTarget {
public:
    COleDataSource() = default;

    // Offers a copy of the bytes as format cf, replacing what it offered as cf before. CF_TEXT is
    // text of the ANSI code page (GBK) closed by a zero byte.
    void CacheData(CLIPFORMAT cf, const void* pData, std::size_t nSize);
    void CacheData(CLIPFORMAT cf, const std::vector<BYTE>& data) { CacheData(cf, data.data(), data.size()); }
    // Offers nothing any more.
    void Empty() { m_formats.clear(); }
    // Puts every format on the clipboard in place of what it held. The clipboard takes the
    // source: it is deleted here, whether the clipboard could be opened or not (one debug-output
    // line then), so the caller forgets it.
    void SetClipboard();
    // The bytes of format cf, or NULL when it is not offered.
    const std::vector<BYTE>* FindData(CLIPFORMAT cf) const;

    // Drags the data with the mouse until the left button goes up over a drop target (a drop) or
    // the drag is cancelled (Esc, the right button, or the mouse capture taken away); answers the
    // effect the target chose, DROPEFFECT_NONE for no drop. Runs a modal loop (see DragDrop.h).
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);

private:
    std::map<CLIPFORMAT, std::vector<BYTE>> m_formats;
};
