/*
 * Keeps one process-wide list that grows until ClearSpyLog empties it, so lines from earlier tests
 * remain unless cleared.
 */
#include "tests/support/SpyLog.h"

namespace testsupport {

std::vector<std::string>& SpyLog()
{
    static std::vector<std::string> log;
    return log;
}

void ClearSpyLog() { SpyLog().clear(); }

void Spy(const std::string& who, const std::string& what) { SpyLog().push_back(who + " " + what); }

std::vector<std::string> SpyLinesOf(const std::string& who)
{
    std::vector<std::string> out;
    // The space keeps "Sort" from matching lines of "SortDlg".
    const std::string prefix = who + " ";
    for (const std::string& line : SpyLog())
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

} // namespace testsupport
