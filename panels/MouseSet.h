// CMouseSet: the mouse side of a splitter layout for its owner window: the edge cursor while the
// pointer is over a split edge, the XOR line that follows a drag, the tab clicks of the leaves,
// and the painter of the node frames and tab boxes. The owner calls it from its mouse and paint
// handlers with client coordinates.
#pragma once

#include "panels/UIContain.h"
#include "platform/mfc.h"

// Sent to the owner (wParam 0, lParam the leaf's layoutnode_t*) when a leaf tab became current:
// one whose view was never made (the owner may create it and set the leaf's view), or one with a
// recorded view, before that view is shown.
constexpr UINT WM_LAYOUT_CREATE_VIEW = 5550;
constexpr UINT WM_LAYOUT_SHOW_VIEW = 5551;
// The host's cursors over a vertical and a horizontal split edge.
constexpr UINT IDC_SPLIT_WE = 30980;
constexpr UINT IDC_SPLIT_NS = 30981;

class CMouseSet {
public:
    CMouseSet();
    virtual ~CMouseSet();
    CMouseSet(const CMouseSet&) = delete;
    CMouseSet& operator=(const CMouseSet&) = delete;

    // Hovering: the edge cursor over an edge (and armed); dragging: the line follows.
    void OnMouseMove(double x, double y);
    // Left button down: takes the capture and draws the line when armed.
    void BeginDrag(double x, double y);
    // Left button up: TRUE when a drag ended (the owner re-places its views and repaints).
    BOOL EndDrag(double x, double y);
    // Left button down after BeginDrag: TRUE when a click on a leaf tab switched the leaf's view.
    BOOL OnTabClick(double x, double y);
    // Frames of every node and the tab boxes of the leaves.
    void Draw(CDC* pDC);
    // One XOR line along the edge being dragged; a second one at the same place restores.
    void DrawDragLine(double x, double y);

    CWnd* m_pOwner = nullptr;             // receives the line, the capture and the messages; not owned
    QN::CUIContain* m_pContain = nullptr; // not owned

    layoutpoint_t m_ptPress;
    layoutpoint_t m_ptRelease;
    int m_nEdge = LAYOUT_EDGE_NONE;
    int m_bArmed = 0;    // the last pointer move found an edge
    int m_bDragging = 0; // a drag holds the mouse capture
    CPoint m_ptLastLine;
    // The node under the pointer at the last move that found one.
    struct snapshot_t {
        double left = 0, top = 0, right = 0, bottom = 0;
        int data = 0;
        CWnd* view = nullptr;
        int index = -1;
    } m_snapshot;
    CFont m_font;

private:
    BOOL HoldsCapture() const;
};
