// The keyboard of the host's window, typed on a real X display: codes, initials and list codes
// through the keyboard fairy, and the function keys.
#include "HostWindow.h"

namespace {

using hostwindow::HostWindowTest;

std::string ViewChanged(int nViewId, const std::string& strMarket, const std::string& strCode)
{
    return "MAIN: 4111 view changed: view " + std::to_string(nViewId) + ", stock " + strMarket + " " + strCode;
}

TEST_F(HostWindowTest, TypedCodesInitialsAndListCodesOpenTheirViewsThroughTheFairy)
{
    Open("--view 3030 --stock SH600000");
    ASSERT_TRUE(WaitFor(ViewChanged(3031, "SHSE", "600000")));
    const struct {
        const char* typed;
        std::string shown;
    } cases[] = {
        {"600036", ViewChanged(3031, "SHSE", "600036")},
        {"300750", ViewChanged(3031, "SZSE", "300750")},
        {"zsyh", ViewChanged(3031, "SHSE", "600036")}, // the initials of 招商银行
        {"61", "MAIN: 4111 view changed: view 3070"},
    };
    for (const auto& c : cases) {
        const std::size_t nFrom = Mark();
        X(std::string("type --delay 30 ") + c.typed);
        X("key Return");
        EXPECT_TRUE(WaitFor(c.shown, nFrom)) << c.typed << ":\n" << Output().substr(nFrom);
    }
}

TEST_F(HostWindowTest, EscapeClosesTheFairyAndTheTypingIsDropped)
{
    Open("--view 3030 --stock SH600000");
    ASSERT_TRUE(WaitFor(ViewChanged(3031, "SHSE", "600000")));
    const std::size_t nFrom = Mark();
    X("type --delay 30 600036");
    X("key Escape");
    X("key Return");
    // The Enter after the Esc reaches the page, not the fairy: F10 then shows where the keyboard
    // went, with the stock still the one shown before.
    X("key F10");
    ASSERT_TRUE(WaitFor(ViewChanged(3035, "SHSE", "600000"), nFrom)) << Output().substr(nFrom);
    EXPECT_FALSE(Holds("600036", nFrom)) << Output().substr(nFrom);
}

TEST_F(HostWindowTest, FunctionKeysShowThePagesOfTheStockShown)
{
    Open("--view 3030 --stock SZ000001");
    ASSERT_TRUE(WaitFor(ViewChanged(3031, "SZSE", "000001")));
    const struct {
        const char* key;
        std::string shown;
    } cases[] = {
        {"F5", ViewChanged(3032, "SZSE", "000001")},  // minutes to K-line
        {"F5", ViewChanged(3031, "SZSE", "000001")},  // and back
        {"F1", ViewChanged(3033, "SZSE", "000001")},  // ticks
        {"F2", ViewChanged(3034, "SZSE", "000001")},  // price table
        {"F10", ViewChanged(3035, "SZSE", "000001")}, // basic information
        {"F3", ViewChanged(3011, "SHSE", "000001")},  // the Shanghai composite
        {"F4", ViewChanged(3011, "SZSE", "399001")},  // the Shenzhen component index
        {"F6", "MAIN: 4111 view changed: view 3070"}, // own stocks
    };
    for (const auto& c : cases) {
        const std::size_t nFrom = Mark();
        X(std::string("key ") + c.key);
        EXPECT_TRUE(WaitFor(c.shown, nFrom)) << c.key << ":\n" << Output().substr(nFrom);
    }
}

} // namespace
