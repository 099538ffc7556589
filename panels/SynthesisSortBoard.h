// CSynthesisSortBoard: the nine rankings of one category ("综合排名") on a board of 3 x 3 boxes of
// six stocks each: today's rises and falls, net fund inflow, five-minute rises and falls, volume
// ratio, highest and lowest order imbalance and turnover. It keeps the ranking records as they
// arrive, lays out, draws and hit-tests the boxes, and repaints only boxes whose record changed.
#pragma once

#include "core/QuoteRecords.h"
#include "platform/mfc.h"

#include <array>

class IDataRequest;

constexpr int RANK_BOX_COUNT = 9;  // drawn boxes
constexpr int RANK_SLOT_COUNT = 10; // with the slot of RANK_EXTRA, kept but never drawn
constexpr int RANK_ENTRY_COUNT = 6;

class CSynthesisSortBoard {
public:
    CSynthesisSortBoard();

    // The box rectangles of a board rectangle: three columns and three rows split by integer
    // thirds, neighbouring boxes sharing their edge.
    void Layout(const RECT& rect);
    // Draws the nine boxes into pDC, or into a client DC of the owner when pDC is NULL; nothing
    // while the owner has no window.
    void Draw(CDC* pDC, const RECT& rect);
    // Stores the records of a PK_RANKINGS or PK_RANKINGS_PUSH packet by their flags, invalidates
    // the boxes whose record changed and rebuilds the profile's rankings key list.
    void ReceiveRankings(const quote_packet_t* pPacket);
    // The entry row (0..5) of the box under the point; -1 outside the box or its rows.
    int HitTestBox(const RECT& rcBox, CPoint point) const;
    // Marks the entry under the point; a point on no entry keeps the box and drops the mark.
    void Select(CPoint point);
    // Selects, then opens the marked stock's minute chart; answers the row (-1 for none).
    int OpenSelected(CPoint point);

    // Which box a flag is drawn in (0..8 in box order: left column top to bottom, then the middle
    // and the right column), 9 for RANK_EXTRA, -1 for other flags.
    static int SlotOfFlag(int nFlag);
    // The entry's row height in a box: (height - 23) / 6.
    static int RowHeight(const RECT& rcBox);

    IDataRequest* m_pDataRequest = nullptr; // host's, not owned
    CWnd* m_pOwner = nullptr;               // the view drawn into, not owned
    int m_nCategoryId = -1;
    CRect m_rcBoard;
    std::array<CRect, RANK_BOX_COUNT> m_rcBoxes;
    int m_nSelectedBox = 0;
    int m_nSelectedRow = -1;
    std::array<sortrank_t, RANK_SLOT_COUNT> m_slots{};

private:
    void DrawBox(CDC* pDC, int nBox);
    void DrawMark(CDC* pDC, COLORREF clr);
};
