// The library's main dialog over the simulated market at 10:30 of a trading day (2024-01-10) on
// a stepped clock, with the host's "MAIN" and "QUICKPICK" modules recording what they hear, and a
// host folder of its own, so that the pages' choices are written where a test reads them.
#pragma once

#include "core/Panel.h"
#include "core/StockKey.h"
#include "core/TrellisDlg.h"
#include "host/market/CSimDataRequest.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagestest {

struct shownview_t {
    int nViewId;
    std::string strStock; // "SH600000", empty without a stock
    bool operator==(const shownview_t&) const = default;
};
std::ostream& operator<<(std::ostream& os, const shownview_t& v);

class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CtrellisDlg* Dlg() { return GetExistingMainDlg(); }
    CPanel* Active() { return Dlg() ? Dlg()->m_PanelMag.GetActivePanel() : nullptr; }
    // 4113 for the view with a stock ("SH600000") or none.
    void Show(int nViewId, const char* szStock = nullptr);
    // The views "MAIN" (or "QUICKPICK") was told of, in order.
    std::vector<shownview_t> Reported(bool bQuickpick = false);
    // Runs the market's answers (and due timers) for a while of the stepped clock.
    void Settle(int nMs = 50);
    // A key press and release to the window with the focus.
    void Key(UINT nVirtualKey);
    // The host folder's TechIndexConfig.ini.
    std::string ReadConfig() const;
    void WriteConfig(const std::string& text) const;
    // Makes the host folder the current directory, where the pages read the files they open
    // (BlockDef.xml, StockWebAddr.xml), until TearDown puts the old one back.
    void EnterHostFolder();

    testsupport::TempDir m_dir;
    CSimDataRequest m_market{3};
    testsupport::CRecordingDataRequest m_data{&m_market};
    testsupport::ScriptedHost m_host;
    std::wstring m_strOldDir; // the current directory before EnterHostFolder
};

stockkey_t StockOf(const char* szStock);
std::string TextOf(const stockkey_t& key);

} // namespace pagestest
