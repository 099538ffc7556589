/*
 * Converts the stored GBK bytes to wide text on each call.
 */
#include "outside/tallybase/SPString.h"

#include "platform/base/textcodec.h"

std::wstring CSPString::GetWide() const { return plat::GbkToWide(m_str); }
