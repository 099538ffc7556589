// Pixel checks for tests: compare a surface with rows of characters, and on a mismatch write the
// image that was got to the test's temporary folder and say where.
#pragma once

#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Characters of an expected picture and the pixels (0x00RRGGBB) they stand for.
using Legend = std::map<char, std::uint32_t>;
// '.' white, '#' black, 'r' red, 'g' green, 'b' blue.
const Legend& DefaultLegend();

// The surface's pixels as rows of legend characters ('?' for a pixel the legend lacks).
std::vector<std::string> AsRows(const plat::Surface& surface, const Legend& legend = DefaultLegend());

// Writes the surface as <temporary folder>/<suite>.<test>.<tag>.png and answers the path.
std::string SaveForInspection(const plat::Surface& surface, const std::string& tag);

// Succeeds when every pixel is what the rows say (the rows cover the whole surface). A failure
// shows both pictures and the path of the image written.
::testing::AssertionResult PixelsAre(const plat::Surface& surface, const std::vector<std::string>& rows,
                                     const Legend& legend = DefaultLegend());

} // namespace testsupport
