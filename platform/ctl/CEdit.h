// CEdit: single-line and multi-line edits ("Edit" class).
#pragma once

#include "platform/wnd/CWnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The selection from nStartChar to nEndChar (-1: the end; a start of -1 removes it).
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // Takes the packed form that GetSel() returns: 0x00050002 selects from 2 to 5.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) { SetSel(LOWORD(dwSelection), HIWORD(dwSelection), bNoScroll); }
    void GetSel(int& nStartChar, int& nEndChar) const;
    DWORD GetSel() const;
    // With nothing selected the text goes in at the caret. Undo can take the change back only if
    // bCanUndo is TRUE.
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        ::SendMessage(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
    }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(bReadOnly), 0)); }
    // Limits what the user can type or paste; text already there, or set by the program, is not
    // shortened. 0 stands for the control's largest limit.
    void LimitText(int nChars = 0) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
    void SetLimitText(UINT nMax) { ::SendMessage(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
    int GetLineCount() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
    // The message takes its arguments the other way round: characters in WPARAM, lines in LPARAM.
    // Only a multi-line edit scrolls this way.
    BOOL LineScroll(int nLines, int nChars = 0)
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines));
    }
    // In a single-line edit this is the first visible character instead of a line.
    int GetFirstVisibleLine() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    // The character index at which the line starts; -1 means the line with the caret. A line
    // beyond the last gives -1.
    int LineIndex(int nLine = -1) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(nLine), 0)); }
    int LineLength(int nLine = -1) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(nLine), 0)); }
    // Lines count from 0; -1 asks for the line with the caret, or the one where the selection
    // starts.
    int LineFromChar(int nIndex = -1) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex), 0)); }
    // Copies line nIndex into the buffer (nMaxLength characters at most, not terminated); its length.
    int GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const;
    void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
    void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
    // A second Undo reverses the first, as the control's undo is itself undoable.
    BOOL Undo() { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_UNDO, 0, 0)); }
    BOOL CanUndo() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0)); }
    void EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    BOOL GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
    // The control sets this flag when the user edits the text; clear it after saving so that
    // GetModify reports only later changes.
    void SetModify(BOOL bModified = TRUE) { ::SendMessage(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(bModified), 0); }
    // A character of 0 makes the text readable again.
    void SetPasswordChar(wchar_t ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, ch, 0); }
    // The formatting rectangle that the text is laid out in, which can differ from the client
    // area.
    void GetRect(LPRECT lpRect) const { ::SendMessage(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
};
