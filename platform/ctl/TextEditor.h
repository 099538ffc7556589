// The text engine of the edit and rich edit controls: the text with a character format per
// character (one format in a plain edit), the selection and caret, line layout with word wrap,
// painting, scrolling, typing, mouse selection and the clipboard. The two control classes add
// their own messages on top (EditControl.cpp, RichEditControl.cpp).
//
// A plain edit keeps line breaks as "\r\n" and counts both characters, as Windows edits do; a
// rich edit keeps each break as one "\r" and gives "\r\n" only in WM_GETTEXT.
#pragma once

#include "platform/ctl/Control.h"
#include "platform/gdi/Font.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::ctl {

struct CharFormat {
    std::wstring strFace = L"宋体";
    int nHeight = 12;          // pixels, the character height
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    bool bAutoColor = true;    // the window-text colour
    COLORREF clrText = 0;
    BYTE nCharSet = 1;
    BYTE nPitchAndFamily = 0;
    bool operator==(const CharFormat& o) const;
};

class TextEditor : public Control {
public:
    TextEditor(HWND hWnd, bool bRich);
    ~TextEditor() override;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // Read by the rich edit's messages and by tests.
    const std::wstring& TextBuffer() const { return m_text; }
    int SelStart() const { return std::min(m_nAnchor, m_nCaret); }
    int SelEnd() const { return std::max(m_nAnchor, m_nCaret); }
    int FirstVisibleLine() const { return m_nFirstLine; }
    int LineCount();
    const CharFormat& FormatAt(int nIndex) const;

protected:
    struct Line {
        int nStart = 0; // first character
        int nEnd = 0;   // one past the last shown character (the break is not shown)
        int nNext = 0;  // first character of the next line
        int nTop = 0;   // from the top of the text
        int nHeight = 0;
        int nAscent = 0;
    };
    struct FormatSlot {
        CharFormat format;
        std::shared_ptr<plat::Font> font;
        HFONT hFont = nullptr; // owned
    };

    // Replaces the selection with text, keeping the insertion format; bByUser applies the text
    // limit, the styles that change what is typed, and the undo copy.
    void ReplaceSelection(std::wstring_view text, bool bCanUndo, bool bByUser);
    void SetSelection(int nAnchor, int nCaret, bool bScroll = true);
    void SetAllText(std::wstring_view text);
    // The format index a new format gets (an equal one is reused).
    std::uint16_t Intern(const CharFormat& format);
    // Changes format 0, which every character written in the default format shares.
    void SetDefaultFormat(const CharFormat& format);
    void Reformat(); // layout again after formats or the window changed
    void Changed();  // EN_UPDATE / EN_CHANGE, relayout, repaint
    void ScrollToLine(int nLine);
    void ScrollCaretIntoView();
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    void UpdateScrollBars();
    int LineOf(int nIndex);
    POINT PosOfChar(int nIndex);
    int CharAtPoint(POINT pt);
    void Copy();
    void Paste();
    std::wstring ExternalText(int nFrom, int nTo) const; // the rich edit's breaks as "\r\n"
    virtual bool SendsChangeNotifications() const { return true; }
    void OnFontChanged() override;

    bool m_bRich;
    std::wstring m_text;
    std::vector<std::uint16_t> m_fmt; // format index per character
    std::vector<FormatSlot> m_formats; // index 0 is the default format
    std::uint16_t m_nInsertFmt = 0;    // the format of text typed at the caret
    int m_nAnchor = 0;
    int m_nCaret = 0;
    int m_nFirstLine = 0;
    int m_nScrollX = 0;
    int m_nLimit = 0;
    bool m_bModified = false;
    wchar_t m_chPassword = 0;
    std::wstring m_undoText;
    bool m_bCanUndo = false;
    bool m_bSelecting = false;
    bool m_bHideSel = false;
    bool m_bWantVScroll = false;
    bool m_bWantHScroll = false;
    bool m_bUpdatingBars = false;
    bool m_bUseSysBack = true;
    COLORREF m_clrBack = 0;
    DWORD m_dwEventMask = 0;

private:
    void Layout();
    void LayoutParagraph(int nFrom, int nTo, int nNext, int nWidth, bool bWrap, int& nTop);
    std::vector<int> Offsets(const Line& line);
    int Advance(int nIndex) const;
    int TabWidth() const;
    RECT TextRect() const;
    void Paint();
    void PaintLine(HDC hdc, const Line& line, int y, int x0, bool bShowSel, const RECT& rcText);
    void OnKeyDown(UINT nKey);
    void OnChar(wchar_t ch);
    void MoveCaret(int nIndex, bool bExtend);
    int WordStart(int nIndex) const;
    int WordEnd(int nIndex) const;
    int BreakLength(int nIndex) const; // length of the line break at nIndex, 0 for none
    void ApplyUndo();
    UINT DlgCode(const MSG* pMsg) const;
    void OnScroll(UINT nMsg, int nCode);
    FormatSlot MakeSlot(const CharFormat& format) const;

    std::vector<Line> m_lines;
    bool m_bLayoutDirty = true;
};

} // namespace plat::ctl
