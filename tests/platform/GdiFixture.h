// A memory DC over a small white bitmap, for exact-pixel tests of the drawing layer.
#pragma once

#include "platform/gdi.h"
#include "tests/support/ImageCheck.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

// A font of the given face and height (negative: the character height in pixels).
inline LOGFONTW GdiFace(const wchar_t* face, LONG height, LONG weight = FW_NORMAL, bool bItalic = false)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = bItalic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

class GdiFixture : public ::testing::Test {
protected:
    void SetUpCanvas(int width, int height)
    {
        m_dc.DeleteDC();
        m_bitmap.DeleteObject();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, width, height));
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
        m_dc.SetBkColor(RGB(255, 255, 255));
    }
    void SetUp() override { SetUpCanvas(12, 8); }
    void TearDown() override
    {
        if (m_pOldBitmap)
            m_dc.SelectObject(m_pOldBitmap);
    }

    plat::Surface& Pixels() { return *plat::DcSurface(m_dc); }
    ::testing::AssertionResult Looks(const std::vector<std::string>& rows) { return testsupport::PixelsAre(Pixels(), rows); }
    std::uint32_t At(int x, int y) { return Pixels().At(x, y); }
    // Where two pictures differ first, or nothing when they are the same.
    static std::optional<CPoint> FirstDifference(const plat::Surface& a, const plat::Surface& b)
    {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.At(x, y) != b.At(x, y))
                    return CPoint(x, y);
        return std::nullopt;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
