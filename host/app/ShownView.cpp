/*
 * Finds what is on the screen by walking two levels of child windows, the frame's children and
 * then theirs, and keeps the visible ones whose runtime class descends from CPanel. The
 * description is built from that list on each call, so it tells the state of the moment; the
 * requested view id is only added to it.
 */
#include "host/app/ShownView.h"

#include "platform/mfc.h"

std::vector<std::string> ShownPanels(HWND hFrame)
{
    std::vector<std::string> names;
    // The panels are the library's classes; the host knows them only by the base class's name.
    const CRuntimeClass* pPanelClass = CRuntimeClass::FromName("CPanel");
    // With no class registered under that name there is nothing to compare with, and the empty
    // list reads as no view.
    if (!pPanelClass)
        return names;
    for (HWND hDialog = ::GetWindow(hFrame, GW_CHILD); hDialog; hDialog = ::GetWindow(hDialog, GW_HWNDNEXT)) {
        for (HWND hChild = ::GetWindow(hDialog, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(hChild))
                continue;
            // Only a window with a lasting CWnd object can tell its real class; a temporary
            // wrapper would be a plain CWnd.
            const CWnd* pWnd = CWnd::FromHandlePermanent(hChild);
            const CRuntimeClass* pClass = pWnd ? pWnd->GetRuntimeClass() : nullptr;
            if (pClass && pClass->IsDerivedFrom(pPanelClass))
                names.emplace_back(pClass->m_lpszClassName);
        }
    }
    return names;
}

std::string DescribeShownView(HWND hFrame, int nRequestedViewId)
{
    const std::vector<std::string> names = ShownPanels(hFrame);
    if (names.empty()) {
        std::string line = "the main dialog shows no view yet";
        if (nRequestedViewId)
            line += " (view " + std::to_string(nRequestedViewId) + " opened nothing)";
        return line;
    }
    std::string line = "showing";
    // Panels A and B with view 3070 give "showing A, B (view 3070)".
    for (std::size_t i = 0; i < names.size(); ++i)
        line += (i ? ", " : " ") + names[i];
    if (nRequestedViewId)
        line += " (view " + std::to_string(nRequestedViewId) + ")";
    return line;
}
