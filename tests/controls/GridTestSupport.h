// A grid in a host window for the grid tests. The host records what the grid tells it (the
// private messages, WM_NOTIFY codes with their cells, and WM_COMMAND). Rows are 20 pixels high
// and columns 60 wide unless a test sizes them, cells read "row:column", and mouse and keys
// arrive through the platform's input injection in the host's client coordinates (the grid sits
// at its origin).
#pragma once

#include "controls/GridCtrl.h"
#include "platform/base/clock.h"
#include "platform/mfc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridtest {

struct Notice {
    UINT code;
    int row;
    int col;
    bool operator==(const Notice&) const = default;
};

class CGridHost : public CWnd {
public:
    std::vector<UINT> m_vscrolled;    // one entry per WM_GRID_VSCROLLED
    int m_nScrollRanges = 0;          // WM_GRID_SCROLLRANGE
    std::vector<int> m_rowsChanged;   // WM_GRID_ROWCHANGED rows
    std::vector<Notice> m_notices;    // WM_NOTIFY of the grid
    int m_nCommands = 0;              // WM_COMMAND from the grid

    void Forget()
    {
        m_vscrolled.clear();
        m_nScrollRanges = 0;
        m_rowsChanged.clear();
        m_notices.clear();
        m_nCommands = 0;
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Notice& n : m_notices)
            codes.push_back(n.code);
        return codes;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_GRID_VSCROLLED: m_vscrolled.push_back(message); return 0;
        case WM_GRID_SCROLLRANGE: ++m_nScrollRanges; return 0;
        case WM_GRID_ROWCHANGED: m_rowsChanged.push_back(static_cast<int>(wParam)); return 0;
        case WM_NOTIFY: {
            const auto* n = reinterpret_cast<const NMHDR*>(lParam);
            if (n->idFrom == IDC_GRIDCTRL) {
                const auto* g = reinterpret_cast<const gridnotify_t*>(lParam);
                m_notices.push_back(Notice{g->hdr.code, g->iRow, g->iColumn});
                return 0;
            }
            break;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_GRIDCTRL) {
                ++m_nCommands;
                return 0;
            }
            break;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Row objects of a list: each row's number as the list keeps it, and a key to sort by.
struct RowObject {
    int nKey = 0;
    int nGridRow = -1;
};

// The owner of the rows' objects, as the stock list is: it writes where each row landed and
// compares rows by their keys.
class CRowOwner : public IGridRowOwner {
public:
    void OnRowPlaced(LPARAM lItemData, int nRow) override { reinterpret_cast<RowObject*>(lItemData)->nGridRow = nRow; }
    int CompareRows(LPARAM a, LPARAM b, LPARAM) override
    {
        const int ka = reinterpret_cast<RowObject*>(a)->nKey, kb = reinterpret_cast<RowObject*>(b)->nKey;
        return ka < kb ? -1 : ka > kb ? 1 : 0;
    }
};

class GridTest : public ::testing::Test {
protected:
    static constexpr int kRowHeight = 20;
    static constexpr int kColWidth = 60;

    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
        // The cursor where no window is: a grid shown under where an earlier test left it takes
        // a move there, over a divider say, before the test's first click.
        ::SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd())
            m_grid.DestroyWindow();
        if (m_host.GetSafeHwnd())
            m_host.DestroyWindow();
        plat::SetClock(plat::ClockMode::Real);
    }

    // A grid of the size in a host of the client size, every cell named "r,c".
    void Make(int nRows, int nCols, int nFixedRows, int nFixedCols, CSize client = CSize(400, 300))
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Grid host", WS_POPUP | WS_VISIBLE, 0, 0, client.cx, client.cy,
                                    nullptr, nullptr));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, client.cx, client.cy), &m_host));
        m_grid.HideScrollBars();
        m_grid.SetAllowDraw(FALSE);
        m_grid.SetRowCount(nRows);
        m_grid.SetColumnCount(nCols);
        m_grid.SetFixedRowCount(nFixedRows);
        m_grid.SetFixedColumnCount(nFixedCols);
        for (int r = 0; r < nRows; ++r) {
            m_grid.SetRowHeight(r, kRowHeight);
            for (int c = 0; c < nCols; ++c)
                m_grid.SetItemText(r, c, Name(r, c));
        }
        for (int c = 0; c < nCols; ++c)
            m_grid.SetColumnWidth(c, kColWidth);
        m_grid.SetAllowDraw(TRUE);
        m_grid.RecalcScrollRanges();
        m_host.Forget();
    }

    static CString Name(int r, int c)
    {
        CString s;
        s.Format(L"%d:%d", r, c);
        return s;
    }

    // The middle of a cell as it lies on screen now.
    CPoint CellPoint(int nRow, int nCol) const
    {
        CRect rc;
        EXPECT_TRUE(m_grid.GetCellRect(nRow, nCol, &rc)) << nRow << "," << nCol;
        return rc.CenterPoint();
    }

    // A move carries no button; the others are the left button's.
    void Mouse(plat::MouseAction action, CPoint pt, UINT nFlags = 0)
    {
        const auto button = action == plat::MouseAction::Move ? plat::MouseButton::None : plat::MouseButton::Left;
        plat::SendMouseInput(m_host.m_hWnd, action, button, pt, nFlags);
    }
    void Click(CPoint pt, UINT nFlags = 0)
    {
        Mouse(plat::MouseAction::Down, pt, nFlags);
        Mouse(plat::MouseAction::Up, pt, nFlags);
    }
    void ClickCell(int nRow, int nCol, UINT nFlags = 0) { Click(CellPoint(nRow, nCol), nFlags); }
    void Key(UINT nVirtualKey, wchar_t ch = 0)
    {
        plat::SendKeyInput(m_host.m_hWnd, nVirtualKey, true, ch);
        plat::SendKeyInput(m_host.m_hWnd, nVirtualKey, false);
    }

    // The rows that have every one of their cells selected, and whether any other cell is.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int r = 0; r < m_grid.GetRowCount(); ++r) {
            bool bAll = true;
            for (int c = 0; c < m_grid.GetColumnCount(); ++c)
                bAll = bAll && (m_grid.GetItemState(r, c) & GCS_SELECTED);
            if (bAll)
                rows.push_back(r);
        }
        return rows;
    }
    std::vector<CCellID> SelectedCells() const
    {
        std::vector<CCellID> cells;
        for (int r = 0; r < m_grid.GetRowCount(); ++r)
            for (int c = 0; c < m_grid.GetColumnCount(); ++c)
                if (m_grid.GetItemState(r, c) & GCS_SELECTED)
                    cells.emplace_back(r, c);
        return cells;
    }

    CGridHost m_host;
    CGridCtrl m_grid;
};

} // namespace gridtest

inline std::ostream& operator<<(std::ostream& os, const CCellID& cell) { return os << "(" << cell.row << "," << cell.col << ")"; }
inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << plat::WideToUtf8(std::wstring_view(s.GetString(), static_cast<std::size_t>(s.GetLength()))) << '"';
}
