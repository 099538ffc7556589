// The date-time picker: formats shown as given, times returned as given, and the user's changes
// told with DTN_DATETIMECHANGE.
#include "CtlTestSupport.h"

namespace {

// The fixture puts a date-time picker in an open host window, and the tests set a format and a
// time, then compare what is shown with what GetTime returns. Changes made by keys or by the
// calendar are also followed through the host's onNotify, which each such test sets to its own
// lambda. Keys are sent to the host, so the picker needs the focus before them. The parameterised
// fixture adds format cases to the same set-up.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 170, 32), &host, 5001));
    }
    // Fields not given stay zero, the day of the week among them, so a weekday read back later was
    // worked out by the picker.
    static SYSTEMTIME Date(int y, int m, int d, int h = 0, int min = 0)
    {
        SYSTEMTIME st{};
        st.wYear = static_cast<WORD>(y);
        st.wMonth = static_cast<WORD>(m);
        st.wDay = static_cast<WORD>(d);
        st.wHour = static_cast<WORD>(h);
        st.wMinute = static_cast<WORD>(min);
        return st;
    }
    ctltest::HostWnd host;
    CDateTimeCtrl picker;
};

struct FormatCase {
    const wchar_t* format;
    SYSTEMTIME st;
    const wchar_t* shown;
};

class DateTimeFormatTest : public DateTimeTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DateTimeFormatTest, ShowsAndReturnsTheTimeItWasGiven)
{
    const FormatCase& c = GetParam();
    ASSERT_TRUE(picker.SetFormat(c.format));
    ASSERT_TRUE(picker.SetTime(&c.st));
    // The recording must be in place before Render, so that the picker's painting is caught. The
    // test looks for the drawn text, not the window text.
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    ctltest::Render(picker);
    EXPECT_TRUE(recorder.FindText(c.shown)) << ::testing::PrintToString(recorder.Texts());
    SYSTEMTIME got{};
    EXPECT_EQ(picker.GetTime(&got), DWORD{GDT_VALID});
    // The weekday is left out of the comparison, because the cases pass 0 whatever the date.
    EXPECT_EQ(got.wYear, c.st.wYear);
    EXPECT_EQ(got.wMonth, c.st.wMonth);
    EXPECT_EQ(got.wDay, c.st.wDay);
    EXPECT_EQ(got.wHour, c.st.wHour);
    EXPECT_EQ(got.wMinute, c.st.wMinute);
}

// SYSTEMTIME has the weekday third, before the day, so {2010, 5, 0, 20} is 20 May. In the second
// case hh shows 14:30 as 02:30, yet GetTime must still return hour 14. Quoted parts of a format
// are shown literally.
INSTANTIATE_TEST_SUITE_P(Formats, DateTimeFormatTest,
                         ::testing::Values(FormatCase{L"yyyy-MM-dd", {2010, 5, 0, 20, 0, 0, 0, 0}, L"2010-05-20"},
                                           FormatCase{L"MM/dd/hh:mm", {2024, 3, 0, 7, 14, 30, 0, 0}, L"03/07/02:30"},
                                           FormatCase{L"yy'年'M'月'd'日' HH:mm", {2009, 12, 0, 31, 9, 5, 0, 0}, L"09年12月31日 09:05"}));

TEST_F(DateTimeTest, ADateThatDoesNotExistIsRefusedAndTheOldOneStays)
{
    picker.SetFormat(L"yyyy-MM-dd");
    const SYSTEMTIME good = Date(2010, 4, 30);
    ASSERT_TRUE(picker.SetTime(&good));
    // April has 30 days, so the call must fail and leave the 30th in place.
    const SYSTEMTIME bad = Date(2010, 4, 31);
    EXPECT_FALSE(picker.SetTime(&bad));
    SYSTEMTIME got{};
    picker.GetTime(&got);
    EXPECT_EQ(got.wDay, 30);
    EXPECT_EQ(ctltest::TextOf(picker), L"2010-04-30");
    EXPECT_EQ(got.wDayOfWeek, 5); // a Friday
}

TEST_F(DateTimeTest, TheUserChangesAFieldAndTheParentIsTold)
{
    picker.SetFormat(L"yyyy-MM-dd");
    const SYSTEMTIME st = Date(2010, 1, 31);
    picker.SetTime(&st);
    std::vector<SYSTEMTIME> told;
    host.onNotify = [&](NMHDR* hdr) -> LRESULT {
        // The notification header is the first member of the larger record, which makes the cast
        // valid. The time is copied because the record lasts only for the call.
        if (hdr->code == DTN_DATETIMECHANGE)
            told.push_back(reinterpret_cast<NMDATETIMECHANGE*>(hdr)->st);
        return 0;
    };
    EXPECT_TRUE(told.empty()); // setting the time tells nobody
    picker.SetFocus();
    // The year field is selected first; Right goes to the month, Up steps it. 31 January becomes
    // the last day of February.
    ctltest::Key(host, VK_RIGHT);
    // January to February makes the 31st impossible, and 2010 is no leap year, so the day drops to
    // 28. Both changes arrive in one notification.
    ctltest::Key(host, VK_UP);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wMonth, 2);
    EXPECT_EQ(told[0].wDay, 28);
    EXPECT_EQ(ctltest::TextOf(picker), L"2010-02-28");
    // Typing replaces the field: "0", "9" makes September and moves on to the day.
    ctltest::Type(host, L"09");
    // These digits land in the day only because the second digit of "09" completed the month and
    // moved the selection on.
    ctltest::Type(host, L"15");
    SYSTEMTIME got{};
    picker.GetTime(&got);
    EXPECT_EQ(got.wMonth, 9);
    EXPECT_EQ(got.wDay, 15);
    // Only the last notification is checked; how many the four digits caused is left open.
    EXPECT_EQ(told.back().wDay, 15);
}

TEST_F(DateTimeTest, TheCalendarDropsAndAClickedDayIsChosen)
{
    picker.SetFormat(L"yyyy-MM-dd");
    const SYSTEMTIME st = Date(2010, 5, 20);
    picker.SetTime(&st);
    int nChanges = 0;
    host.onNotify = [&](NMHDR* hdr) -> LRESULT {
        // Other notifications from the picker pass through here too and must not be counted.
        nChanges += hdr->code == DTN_DATETIMECHANGE ? 1 : 0;
        return 0;
    };
    CRect rc;
    picker.GetClientRect(&rc);
    // Eight pixels in from the right edge, at mid-height, is where a click drops the calendar.
    ctltest::Click(picker, POINT{rc.right - 8, rc.Height() / 2});
    // The calendar is a pop-up below the picker.
    HWND hCal = nullptr;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassName(h, cls, 32);
        if (std::wstring(cls) == L"DtpMonthCal" && IsWindowVisible(h))
            hCal = h;
    }
    ASSERT_NE(hCal, nullptr);
    // May 2010 starts on a Saturday: the first row holds 1 in its last cell, so the 3rd is the
    // second row's Monday.
    const POINT day3{4 + 1 * 22 + 11, 24 + 22 + 1 * 22 + 11};
    // The point works out at x = 4 + 22 + 11 = 37 and y = 24 + 22 + 22 + 11 = 79: the centre of a
    // 22-pixel cell in column 1, row 1, both counted from 0 with Sunday first.
    POINT screen = day3;
    ClientToScreen(hCal, &screen);
    plat::SendScreenMouseInput(plat::MouseAction::Down, plat::MouseButton::Left, screen);
    plat::SendScreenMouseInput(plat::MouseAction::Up, plat::MouseButton::Left, screen);
    // The calendar has to be destroyed, not just hidden: IsWindow would still be true for a hidden
    // window.
    EXPECT_FALSE(IsWindow(hCal));
    SYSTEMTIME got{};
    picker.GetTime(&got);
    EXPECT_EQ(got.wDay, 3);
    EXPECT_EQ(got.wMonth, 5);
    // Dropping and closing the calendar add nothing; the choice is told once.
    EXPECT_EQ(nChanges, 1);
}

} // namespace
