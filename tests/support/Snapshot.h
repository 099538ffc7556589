// Snapshot comparison: what a view looks like, held as a PNG kept in the source tree.
//
// A test renders a window (or any surface) and calls MatchesSnapshot with the path of its PNG,
// relative to the source tree, by habit tests/<area>/snapshots/<view>-<case>.png. The pixels must
// be the same, exactly. On a mismatch the image got and a difference image (changed pixels red
// over a faded copy of the expected one) are written to the test's temporary folder.
//
// When the look changes on purpose, `tools/update-snapshots` reruns the tests with
// TRELLIS_UPDATE_SNAPSHOTS=1, which writes the PNG instead of comparing; look at every image it
// rewrote before committing it.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Compares the surface with the PNG at strRelPath (relative to the source tree), or writes it
// when snapshots are being regenerated. A missing PNG fails and says how to make it.
::testing::AssertionResult MatchesSnapshot(const plat::Surface& surface, const std::string& strRelPath);

// Renders the window tree of hWnd's top-level window and compares the part hWnd covers.
::testing::AssertionResult WindowMatchesSnapshot(HWND hWnd, const std::string& strRelPath);

// True while tools/update-snapshots runs the tests.
bool UpdatingSnapshots();

} // namespace testsupport
