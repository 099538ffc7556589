// One log that the spy panels, items and pop-ups of the tests write to, in call order, as lines
// "<who> <what>" (for example "CIndividualSharePanel OnShow").
#pragma once

#include <string>
#include <vector>

namespace testsupport {

std::vector<std::string>& SpyLog();
void ClearSpyLog();
void Spy(const std::string& who, const std::string& what);
// The lines of one spy, without its name ("OnShow", ...).
std::vector<std::string> SpyLinesOf(const std::string& who);

} // namespace testsupport
