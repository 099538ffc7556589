/*
 * Compares rendered pixels with a stored PNG, or rewrites that PNG when the environment variable
 * asks for it. WindowMatchesSnapshot cuts one window's rectangle out of its top-level window's
 * surface and passes it to MatchesSnapshot, which decides between writing, passing and failing. A
 * failure counts the changed pixels and saves images for inspection, so the cheap equality test
 * runs first.
 */
#include "tests/support/Snapshot.h"

#include "platform/gdi/Png.h"
#include "platform/wnd/Composition.h"
#include "tests/support/ImageCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testsupport {

namespace {

std::filesystem::path SourcePath(const std::string& strRelPath)
{
    return std::filesystem::path(TRELLIS_SOURCE_DIR) / strRelPath;
}

// Changed pixels in red over the expected image faded to a third of its contrast.
plat::Surface DifferenceImage(const plat::Surface& expected, const plat::Surface& got)
{
    // The canvas covers both images, so an area that only one of them has shows up red instead of
    // being cut off.
    const int w = std::max(expected.Width(), got.Width());
    const int h = std::max(expected.Height(), got.Height());
    plat::Surface diff(w, h, 0xFFFFFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inBoth = expected.Contains(x, y) && got.Contains(x, y);
            if (!inBoth || expected.At(x, y) != got.At(x, y)) {
                diff.Set(x, y, 0xFF0000);
                continue;
            }
            const std::uint32_t px = expected.At(x, y);
            // Maps a channel from 0..255 to 170..255: 0 gives 170, 90 gives 200, 255 gives 170 +
            // 85 = 255. It never exceeds a byte, so the shifted channels can't spill into each
            // other.
            auto fade = [](std::uint32_t c) { return 0xAA + c / 3; };
            diff.Set(x, y, (fade((px >> 16) & 0xFF) << 16) | (fade((px >> 8) & 0xFF) << 8) | fade(px & 0xFF));
        }
    return diff;
}

} // namespace

bool UpdatingSnapshots()
{
    // Unset, empty and exactly "0" mean compare; other values, even "false", mean rewrite.
    const char* value = std::getenv("TRELLIS_UPDATE_SNAPSHOTS");
    return value && *value && std::string(value) != "0";
}

::testing::AssertionResult MatchesSnapshot(const plat::Surface& surface, const std::string& strRelPath)
{
    // Checked before the update branch, so a regeneration run can't replace a good PNG with an
    // empty image.
    if (surface.Empty())
        return ::testing::AssertionFailure() << "nothing was drawn for " << strRelPath;
    const std::filesystem::path path = SourcePath(strRelPath);
    if (UpdatingSnapshots()) {
        // The error code keeps create_directories from throwing; its value is ignored because a
        // folder that couldn't be made shows up as a failed WritePng.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (!plat::WritePng(surface, path))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    const std::optional<plat::Surface> expected = plat::ReadPng(path);
    if (!expected)
        return ::testing::AssertionFailure() << "no snapshot " << strRelPath << " (tools/update-snapshots makes it); image got written to "
                                             << SaveForInspection(surface, "got");
    // The sizes are compared too, since a 2x8 and a 4x4 image of one colour hold equal pixel
    // lists.
    if (expected->Width() == surface.Width() && expected->Height() == surface.Height() &&
        expected->Pixels() == surface.Pixels())
        return ::testing::AssertionSuccess();

    // Counts over the union of both areas: 10x10 against 10x12 gives at least 20 changed pixels.
    std::size_t nChanged = 0;
    for (int y = 0; y < std::max(expected->Height(), surface.Height()); ++y)
        for (int x = 0; x < std::max(expected->Width(), surface.Width()); ++x)
            if (!expected->Contains(x, y) || !surface.Contains(x, y) || expected->At(x, y) != surface.At(x, y))
                ++nChanged;
    std::ostringstream out;
    out << strRelPath << " differs: expected " << expected->Width() << "x" << expected->Height() << ", got "
        << surface.Width() << "x" << surface.Height() << ", " << nChanged << " pixels changed\n"
        << "  image got: " << SaveForInspection(surface, "got") << "\n"
        << "  difference: " << SaveForInspection(DifferenceImage(*expected, surface), "diff") << "\n"
        << "  (tools/update-snapshots regenerates the snapshots when the look changed on purpose)";
    return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult WindowMatchesSnapshot(HWND hWnd, const std::string& strRelPath)
{
    HWND hTop = GetAncestor(hWnd, GA_ROOT);
    if (!hTop)
        return ::testing::AssertionFailure() << "no window for " << strRelPath;
    // Rendering comes before the surface is fetched, so the comparison sees the current state.
    plat::RenderWindow(hTop);
    const plat::Surface* pTop = plat::GetWindowSurface(hTop);
    if (!pTop)
        return ::testing::AssertionFailure() << "the window has no pixels for " << strRelPath;
    RECT rcTop{}, rc{};
    GetWindowRect(hTop, &rcTop);
    GetWindowRect(hWnd, &rc);
    // Turns screen positions into an offset in the top-level surface: a top-level window at (100,
    // 50) and hWnd at (110, 80) give (10, 30).
    const int x0 = rc.left - rcTop.left, y0 = rc.top - rcTop.top;
    plat::Surface part(rc.right - rc.left, rc.bottom - rc.top);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.Set(x, y, pTop->At(x0 + x, y0 + y));
    return MatchesSnapshot(part, strRelPath);
}

} // namespace testsupport
