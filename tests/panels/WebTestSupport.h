// What the tests of the web side share: the host's information server on a free port, a host
// folder and current directory whose StockWebAddr.xml and Config\AppConfig.xml point at it, the
// scripted host with its main dialog and window.external, and a recording data-request object.
#pragma once

#include "core/ColorFont.h"
#include "core/ImpIDispatch.h"
#include "core/TrellisDlg.h"
#include "host/web/InfoServer.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/module.h"
#include "platform/base/textcodec.h"
#include "platform/browser/webbrowser.h"
#include "platform/http/winhttp.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace websupport {

class WebFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start(ServerPort())) << "port " << ServerPort();
        // The host folder's pictures (the news window's caption and frame).
        std::filesystem::copy(std::filesystem::path(TRELLIS_SOURCE_DIR) / "host/data/ZUZuzOZUraveri",
                              m_dir.Path() / "ZUZuzOZUraveri");
        GetCurrentDirectoryW(1024, m_szCwd);
        // The colour and font table is the process's, read from the host's folder when first
        // used: it is read here from the test program's own folder, as the host has it, before
        // the host folder moves to this test's, which has no ColorFont.ini.
        GetColorFont();
        WriteAddresses(m_server.BaseUrl());
        ASSERT_TRUE(SetCurrentDirectoryW(m_dir.WinPath("").c_str()));
        plat::SetHostExePath(m_dir.File("trellis-host"));
        plat::SetDebugOutputToStderr(false);
        m_host.CreateMainWnd();
        ASSERT_NE(GetExistingMainDlg(), nullptr);
        m_host.App().m_pDataRequest = &m_request;
        if (!m_host.App().m_pExternal)
            m_host.App().InitInstance();
    }
    void TearDown() override
    {
        m_host.App().m_pDataRequest = nullptr;
        plat::SetDebugOutputToStderr(true);
        plat::SetHostExePath("");
        SetCurrentDirectoryW(m_szCwd);
        plat::SetDefaultHttpTimeouts(plat::HttpTimeouts{});
        plat::SetHttpTrustedCertificates("");
    }

    // The server's port: 0 picks a free one. Snapshots, which show addresses, need a fixed one.
    virtual int ServerPort() const { return 0; }

    // The two address files of the host folder, for the server at base.
    void WriteAddresses(const std::string& base)
    {
        m_dir.Write("StockWebAddr.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<webaddr>\n"
                    "  <item name=\"XWSJ\" url=\"" + base + "/news/station\"/>\n"
                    "  <item name=\"XXDL\" url=\"" + base + "/news/stock\"/>\n"
                    "  <item name=\"BillBoardList\" url=\"" + base + "/web/BillBoardList\"/>\n"
                    "  <item name=\"TenCurrentShareHolder\" url=\"" + base + "/web/TenCurrentShareHolder\"/>\n"
                    "</webaddr>\n");
        m_dir.Write("Config/AppConfig.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BaseInfo title_url=\"" + base +
                        "/baseinfo/title?Market=\" content_url=\"" + base + "/baseinfo/content?Market=\"/>\n");
    }
    std::wstring Url(const std::string& path) const { return plat::Utf8ToWide(m_server.BaseUrl() + path); }
    // The same server under a host name that is on no list.
    std::wstring OtherHostUrl(const std::string& path) const
    {
        return plat::Utf8ToWide("http://localhost:" + std::to_string(m_server.Port()) + path);
    }

    // Runs the messages until the browser has the page (or failed).
    static bool WaitForPage(HWND hBrowser)
    {
        return testsupport::PumpUntil([hBrowser] {
            const plat::BrowserState s = plat::BrowserGetState(hBrowser);
            return s == plat::BrowserState::Complete || s == plat::BrowserState::Failed;
        });
    }

    CInfoServer m_server;
    testsupport::TempDir m_dir;
    testsupport::ScriptedHost m_host;
    testsupport::CRecordingDataRequest m_request;
    wchar_t m_szCwd[1024] = {};
};

} // namespace websupport
