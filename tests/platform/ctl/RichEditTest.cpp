// The rich edit: text written run by run keeps each run's format, read-only text can still be
// selected and copied, and long text can be scrolled back to its top.
#include "CtlTestSupport.h"

#include <algorithm>

namespace {

class RichEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ClearClipboard();
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(edit.CreateEx(WS_EX_TRANSPARENT, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                                  CRect(10, 10, 310, 110), &host, 390));
        edit.SendMessage(EM_SETREADONLY, TRUE);
    }
    // Appends a line in a colour, as the note dialog and the information panel write.
    void Append(const wchar_t* text, COLORREF color)
    {
        CHARFORMAT cf{};
        edit.GetDefaultCharFormat(cf);
        cf.dwEffects &= ~static_cast<DWORD>(CFE_BOLD | CFE_AUTOCOLOR);
        cf.yHeight = 210;
        cf.crTextColor = color;
        std::wcsncpy(cf.szFaceName, L"宋体", LF_FACESIZE - 1);
        edit.SetSelectionCharFormat(cf);
        edit.SetSel(-1, -1);
        edit.ReplaceSel(text, FALSE);
    }
    ctltest::HostWnd host;
    CRichEditCtrl edit;
};

TEST_F(RichEditTest, EveryRunKeepsItsOwnColour)
{
    Append(L"上涨\n", RGB(255, 0, 0));
    Append(L"下跌\n", RGB(0, 128, 0));
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    edit.Invalidate();
    ctltest::Render(edit);
    plat::DrawRecord up, down;
    ASSERT_TRUE(recorder.FindText(L"上涨", &up)) << ::testing::PrintToString(recorder.Texts());
    ASSERT_TRUE(recorder.FindText(L"下跌", &down));
    EXPECT_EQ(up.textColor, RGB(255, 0, 0));
    EXPECT_EQ(down.textColor, RGB(0, 128, 0));
    EXPECT_EQ(up.fontHeight, -14); // 210 twips at 96 dots per inch
    EXPECT_GT(down.points[0].y, up.points[0].y);
    // The format of each run reads back as it was set.
    edit.SetSel(0, 2);
    CHARFORMAT cf{};
    edit.GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwMask & CFM_COLOR);
    EXPECT_EQ(cf.crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(cf.yHeight, 210);
    EXPECT_STREQ(cf.szFaceName, L"宋体");
    // A selection over both runs has no one colour.
    edit.SetSel(0, -1);
    edit.GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwMask & CFM_COLOR);
    EXPECT_TRUE(cf.dwMask & CFM_SIZE);
}

TEST_F(RichEditTest, ReadOnlyTextRefusesTypingButIsSelectedAndCopied)
{
    Append(L"基本资料", RGB(40, 40, 40));
    edit.SetFocus();
    ctltest::Type(host, L"x");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"基本资料");
    EXPECT_EQ(edit.GetSelectionType(), WORD{SEL_EMPTY});
    edit.SetSel(0, 2);
    EXPECT_EQ(edit.GetSelectionType(), WORD{SEL_TEXT | SEL_MULTICHAR});
    EXPECT_EQ(edit.GetSelText(), L"基本");
    edit.SendMessage(WM_COPY);
    EXPECT_EQ(plat::GetClipboardText(), std::optional<std::wstring>(L"基本"));
    // Ctrl+A and Ctrl+C do the same from the keyboard.
    ctltest::KeyWith(host, VK_CONTROL, 'A');
    ctltest::KeyWith(host, VK_CONTROL, 'C');
    EXPECT_EQ(plat::GetClipboardText(), std::optional<std::wstring>(L"基本资料"));
}

TEST_F(RichEditTest, LongTextWrittenToTheEndScrollsBackToItsTop)
{
    for (int i = 0; i < 40; ++i)
        Append((L"第" + std::to_wstring(i) + L"行\n").c_str(), RGB(40, 40, 40));
    const int first = edit.GetFirstVisibleLine();
    EXPECT_GT(first, 0); // the caret followed the text down
    edit.LineScroll(-first);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    SCROLLINFO si{};
    edit.GetScrollInfo(SB_VERT, &si, SIF_POS | SIF_RANGE);
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(si.nMax, edit.GetLineCount() - 1);
    EXPECT_EQ(edit.GetLineCount(), 41);
    // One break is one character inside; the text given back has "\r\n".
    EXPECT_EQ(edit.LineIndex(1), 4);
    CString all;
    edit.GetWindowText(all);
    EXPECT_EQ(all.Left(5), CString(L"第0行\r\n"));
}

TEST_F(RichEditTest, LinesWrapAtTheWindowsWidth)
{
    std::wstring longLine(60, L'股');
    Append(longLine.c_str(), RGB(0, 0, 0));
    EXPECT_GT(edit.GetLineCount(), 1);
    // Nothing is drawn beyond the right edge.
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    edit.Invalidate();
    ctltest::Render(edit);
    CRect client;
    edit.GetClientRect(&client);
    for (const auto& r : recorder.OfKind(plat::DrawKind::Text)) {
        if (r.hWnd == edit.m_hWnd) {
            EXPECT_LE(r.rect.right, client.right) << r.rect.right;
        }
    }
}

} // namespace
