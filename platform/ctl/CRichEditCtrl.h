// CRichEditCtrl: the rich edit (RichEdit20W): text with character formats, read-only use,
// selections by character range, and copying.
#pragma once

#include "platform/ctl/richedit.h"
#include "platform/wnd/CWnd.h"

// Holds no state beyond the CWnd handle. The inline methods are single messages; those that need a
// buffer or a prepared structure are in the source file.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;
    using CWnd::Create;
    using CWnd::CreateEx;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(Send(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly))); }
    // Characters nStartChar .. nEndChar (-1: the end); a start of -1 removes the selection.
    void SetSel(long nStartChar, long nEndChar);
    // The control may adjust what it selects, but cr is not updated; call GetSel to learn the
    // actual range.
    void SetSel(CHARRANGE& cr) { Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void GetSel(long& nStartChar, long& nEndChar) const;
    void GetSel(CHARRANGE& cr) const { Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    // With an empty selection the text is inserted at the caret. bCanUndo decides whether Undo can
    // take the replacement back.
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        Send(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
    }
    CString GetSelText() const;
    // SEL_EMPTY, or SEL_TEXT with SEL_MULTICHAR for more than one character.
    WORD GetSelectionType() const { return static_cast<WORD>(Send(EM_SELECTIONTYPE)); }

    // The Get functions fill cbSize themselves and answer the mask of what the format holds.
    DWORD GetDefaultCharFormat(CHARFORMATW& cf) const;
    // When the selection mixes formats, attributes that differ within it are missing from the
    // returned mask, so test the mask before using a field of cf.
    DWORD GetSelectionCharFormat(CHARFORMATW& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMATW& cf);
    BOOL SetSelectionCharFormat(CHARFORMATW& cf);
    BOOL SetWordCharFormat(CHARFORMATW& cf);

    int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
    // The message takes characters in wParam and lines in lParam, the reverse of this method's
    // parameter order.
    BOOL LineScroll(int nLines, int nChars = 0) { return static_cast<BOOL>(Send(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines)); }
    int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
    // The default of -1 means the line holding the caret. The result is the index of that line's
    // first character.
    int LineIndex(int nLine = -1) const { return static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
    long LineFromChar(long nIndex) const { return static_cast<long>(Send(EM_EXLINEFROMCHAR, 0, nIndex)); }
    int LineLength(int nLine = -1) const { return static_cast<int>(Send(EM_LINELENGTH, static_cast<WPARAM>(nLine))); }
    long GetTextLength() const { return static_cast<long>(Send(WM_GETTEXTLENGTH)); }
    long GetTextRange(int nFirst, int nLast, CString& refString) const;
    // 0 does not mean unlimited: the control then uses its default limit of 64K characters.
    void LimitText(long nChars = 0) { Send(EM_EXLIMITTEXT, 0, nChars); }
    // With bSysColor nonzero the control uses the system window colour and ignores cr. The
    // previous colour is returned.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
    {
        return static_cast<COLORREF>(Send(EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), static_cast<LPARAM>(cr)));
    }
    // Replaces the whole mask and returns the previous one. To add a notification, combine its
    // flag with GetEventMask first, or the others are switched off.
    DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(Send(EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwEventMask))); }
    DWORD GetEventMask() const { return static_cast<DWORD>(Send(EM_GETEVENTMASK)); }
    // The second parameter is unnamed and ignored; it has no effect on the message.
    void HideSelection(BOOL bHide, BOOL) { Send(EM_HIDESELECTION, static_cast<WPARAM>(bHide)); }
    void Copy() { Send(WM_COPY); }
    void Cut() { Send(WM_CUT); }
    void Paste() { Send(WM_PASTE); }
    void Clear() { Send(WM_CLEAR); }
    BOOL Undo() { return static_cast<BOOL>(Send(EM_UNDO)); }
    BOOL CanUndo() const { return static_cast<BOOL>(Send(EM_CANUNDO)); }
    void EmptyUndoBuffer() { Send(EM_EMPTYUNDOBUFFER); }
    BOOL GetModify() const { return static_cast<BOOL>(Send(EM_GETMODIFY)); }
    void SetModify(BOOL bModified = TRUE) { Send(EM_SETMODIFY, static_cast<WPARAM>(bModified)); }

private:
    // Const so that the getters can use it too; it changes the control, not this object.
    LRESULT Send(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessage(m_hWnd, nMsg, wParam, lParam); }
};

// Loads the rich edit's window classes; they are always there in this process, so TRUE.
inline BOOL AfxInitRichEdit2() { return TRUE; }
