// The draw recorder: what a DC drew, with its colours, fonts and device coordinates.
#include "tests/platform/GdiFixture.h"

#include <cwchar>

namespace {

// A recorder attached to a DC, or a scoped recording that covers all DCs, collects one record per
// drawing call or text line, and the tests read the records back. The fixture prepares the canvas
// first and attaches the recorder afterwards, so nothing drawn during preparation is counted.
// Records keep the drawing state as it was at the call, in device coordinates, so they can be
// checked after pens and fonts have been deselected.
class GdiRecorder : public GdiFixture {
protected:
    void SetUp() override
    {
        SetUpCanvas(100, 40);
        plat::AttachRecorder(m_dc, &m_recorder);
    }
    plat::DrawRecorder m_recorder;
};

TEST_F(GdiRecorder, RecordsTextWithItsColoursFontAlignmentAndBox)
{
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    std::wcscpy(lf.lfFaceName, L"宋体");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = m_dc.SelectObject(&font);
    m_dc.SetTextColor(RGB(255, 0, 0));
    m_dc.SetBkColor(RGB(0, 0, 0));
    m_dc.SetTextAlign(TA_RIGHT);
    m_dc.TextOut(90, 4, CString(L"10.25"));
    // Measured while the bold font is still selected; after the next line the extent would be that
    // of another font and the expected box would be wrong.
    const CSize ext = m_dc.GetTextExtent(CString(L"10.25"));
    m_dc.SelectObject(old);

    plat::DrawRecord r;
    ASSERT_TRUE(m_recorder.FindText(L"10.25", &r));
    EXPECT_EQ(r.kind, plat::DrawKind::Text);
    EXPECT_EQ(r.textColor, RGB(255, 0, 0));
    EXPECT_EQ(r.bkColor, RGB(0, 0, 0));
    // The test never sets the background mode, so this is the DC's default.
    EXPECT_EQ(r.bkMode, OPAQUE);
    EXPECT_EQ(r.fontFace, L"宋体");
    EXPECT_EQ(r.fontHeight, -12);
    EXPECT_EQ(r.fontWeight, FW_BOLD);
    EXPECT_EQ(r.textAlign, static_cast<UINT>(TA_RIGHT));
    ASSERT_EQ(r.points.size(), 1u);
    EXPECT_EQ(CPoint(r.points[0]), CPoint(90, 4));
    // With TA_RIGHT the reference point (90, 4) is the top right corner of the text, so the box
    // reaches left from x = 90 by the measured width.
    EXPECT_EQ(CRect(r.rect), CRect(90 - ext.cx, 4, 90, 4 + ext.cy));
}

TEST_F(GdiRecorder, RecordsPrimitivesInDeviceCoordinatesWithPenBrushAndRasterOperation)
{
    m_dc.SetViewportOrg(10, 5);
    CPen pen(PS_DOT, 1, RGB(0, 64, 64));
    CBrush brush(RGB(1, 2, 3));
    CPen* oldPen = m_dc.SelectObject(&pen);
    CBrush* oldBrush = m_dc.SelectObject(&brush);
    m_dc.SetROP2(R2_XORPEN);
    m_dc.MoveTo(0, 0);
    m_dc.LineTo(20, 0);
    m_dc.Rectangle(1, 2, 3, 4);
    m_dc.SelectObject(oldPen);
    m_dc.SelectObject(oldBrush);
    m_dc.FillSolidRect(0, 0, 4, 4, RGB(9, 9, 9));
    m_dc.Draw3dRect(0, 0, 4, 4, RGB(1, 1, 1), RGB(2, 2, 2));

    const auto records = m_recorder.Records();
    // MoveTo only moves the current position and leaves no record, so the four are the line, the
    // rectangle, the solid fill and the 3D frame.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, plat::DrawKind::Line);
    EXPECT_EQ(CPoint(records[0].points[0]), CPoint(10, 5));
    EXPECT_EQ(CPoint(records[0].points[1]), CPoint(30, 5));
    EXPECT_EQ(records[0].penColor, RGB(0, 64, 64));
    EXPECT_EQ(records[0].penStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(records[0].rop2, R2_XORPEN);
    EXPECT_EQ(records[1].kind, plat::DrawKind::Rectangle);
    // The viewport origin (10, 5) is added to both corners: (1, 2) becomes (11, 7) and (3, 4)
    // becomes (13, 9).
    EXPECT_EQ(CRect(records[1].rect), CRect(11, 7, 13, 9));
    EXPECT_EQ(records[1].brushColor, RGB(1, 2, 3));
    EXPECT_EQ(records[2].kind, plat::DrawKind::FillSolidRect);
    EXPECT_EQ(records[2].color, RGB(9, 9, 9));
    EXPECT_EQ(records[3].kind, plat::DrawKind::Draw3dRect) << "one record, not its four fills";
    EXPECT_EQ(records[3].color, RGB(1, 1, 1));
    EXPECT_EQ(records[3].color2, RGB(2, 2, 2));
}

TEST_F(GdiRecorder, DrawTextRecordsEachLineItDraws)
{
    CRect rc(0, 0, 100, 40);
    // Without DT_SINGLELINE the newline breaks the text, giving two records in drawing order, the
    // first of which is checked for the format flags of the whole call.
    m_dc.DrawText(CString(L"上\n下"), &rc, DT_CENTER);
    EXPECT_EQ(m_recorder.Texts(), (std::vector<std::wstring>{L"上", L"下"}));
    EXPECT_EQ(m_recorder.OfKind(plat::DrawKind::Text)[0].drawTextFormat, static_cast<UINT>(DT_CENTER));
}

TEST(GdiRecording, AScopedRecordingSeesEveryDcAndEndsWithItsScope)
{
    plat::DrawRecorder recorder;
    CDC first, second;
    first.CreateCompatibleDC(nullptr);
    {
        plat::ScopedDrawRecording recording(recorder);
        second.CreateCompatibleDC(nullptr); // also DCs made while recording
        first.TextOut(0, 0, CString(L"one"));
        second.TextOut(0, 0, CString(L"two"));
    }
    // The inner scope has closed, so this text must not reach the recorder although the DC and the
    // recorder both still exist.
    first.TextOut(0, 0, CString(L"three"));
    EXPECT_EQ(recorder.Texts(), (std::vector<std::wstring>{L"one", L"two"}));
    recorder.Clear();
    EXPECT_TRUE(recorder.Records().empty());
}

TEST(GdiRecording, ADcWithoutASurfaceStillRecords)
{
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    // Locals are destroyed in reverse order: the DC goes first, then the recording, and the
    // recorder outlives both.
    CClientDC dc(HWND(nullptr));
    dc.TextOut(3, 4, CString(L"无窗口"));
    EXPECT_TRUE(recorder.FindText(L"无窗口"));
}

} // namespace
