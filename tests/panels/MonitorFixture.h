// The pages fixture with the host's own colour table and a visible main dialog, for the panels'
// snapshots.
#pragma once

#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "tests/panels/PagesFixture.h"
#include "tests/support/ColorFontFile.h"

#include <memory>

namespace monitortest {

class ShownPanelFixture : public pagestest::PagesFixture {
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        const auto bytes = plat::ReadNativeFileBytes(std::string(TRELLIS_SOURCE_DIR) + "/host/data/ColorFont.ini");
        ASSERT_TRUE(bytes.has_value());
        m_pColours = std::make_unique<testsupport::ScopedColorTable>(plat::GbkToWide(*bytes));
        // The host shows the main dialog inside its window; the fixture's stays hidden otherwise.
        if (Dlg())
            Dlg()->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        PagesFixture::TearDown();
        m_pColours.reset();
    }
    std::unique_ptr<testsupport::ScopedColorTable> m_pColours;
};

} // namespace monitortest
