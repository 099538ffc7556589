/*
 * Compares a drawn surface with a picture written as text. The surface is turned into rows of
 * legend characters, and those rows are compared as strings. Only a mismatch builds the two-column
 * report and writes a PNG for a person to look at.
 */
#include "tests/support/ImageCheck.h"

#include "platform/gdi/Png.h"

#include <filesystem>
#include <sstream>

namespace testsupport {

const Legend& DefaultLegend()
{
    static const Legend legend{{'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0xFF0000}, {'g', 0x00FF00}, {'b', 0x0000FF}};
    return legend;
}

std::vector<std::string> AsRows(const plat::Surface& surface, const Legend& legend)
{
    std::vector<std::string> rows;
    for (int y = 0; y < surface.Height(); ++y) {
        std::string row;
        for (int x = 0; x < surface.Width(); ++x) {
            char c = '?';
            // The loop runs on after a match, so when two characters share a pixel value the later
            // one in map order is used.
            for (const auto& [ch, px] : legend)
                if (px == surface.At(x, y))
                    c = ch;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string SaveForInspection(const plat::Surface& surface, const std::string& tag)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test outside a running one, hence the plain fallback name.
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "image";
    // Parameterised tests have slashes in their names, which the path would take for folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / (name + "." + tag + ".png");
    plat::WritePng(surface, path);
    return path.string();
}

::testing::AssertionResult PixelsAre(const plat::Surface& surface, const std::vector<std::string>& rows,
                                     const Legend& legend)
{
    const std::vector<std::string> got = AsRows(surface, legend);
    if (got == rows)
        return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "pixels differ\n  expected:          got:\n";
    // Runs to the longer picture so that missing or surplus rows show up too; an 8-character row
    // gets 10 spaces to reach column 18.
    for (std::size_t y = 0; y < std::max(rows.size(), got.size()); ++y) {
        const std::string e = y < rows.size() ? rows[y] : "";
        const std::string g = y < got.size() ? got[y] : "";
        out << "  " << e << std::string(e.size() < 18 ? 18 - e.size() : 1, ' ') << g << (e == g ? "" : "   <") << "\n";
    }
    out << "  image written to " << SaveForInspection(surface, "got");
    return ::testing::AssertionFailure() << out.str();
}

} // namespace testsupport
