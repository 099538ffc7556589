// The look of a dialog with every kind of control, held as a PNG.
#include "CtlTestSupport.h"
#include "ControlsShowcase.h"

#include "../../support/Snapshot.h"

namespace {

TEST(ControlsSnapshot, ADialogWithEveryKindOfControl)
{
    plat::SetResourceFolder(wndtest::TestResourceFolder());
    ctltest::HostWnd host;
    ASSERT_TRUE(host.Open(520, 360));
    ctltest::ControlsShowcase dlg;
    ASSERT_TRUE(dlg.Create(ctltest::ControlsShowcase::kTemplate, &host));
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(dlg, "tests/platform/snapshots/controls-dialog.png"));
    dlg.DestroyWindow();
}

} // namespace
