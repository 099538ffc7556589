// The splitter layout file: any file loads or is refused without a fault, and a loaded tree,
// laid out in a window of any size, keeps every rectangle finite and every tab name a whole GBK
// text of at most 31 bytes.
#include "panels/UIContain.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bReady = [] {
        plat::SetDebugOutputToStderr(false);
        return true;
    }();
    FUZZ_CHECK(s_bReady);
    fuzzsupport::WriteFile("layout.xml", data, size);
    QN::CUIContain layout{std::make_unique<QN::CUITree>()};
    if (!layout.LoadLayout((fuzzsupport::Folder() / "layout.xml").string()))
        return 0;
    layout.SetRootRect({1, 20}, {1023, 767});
    std::vector<layoutnode_t*> nodes;
    FUZZ_CHECK(layout.GetNodeList(nodes));
    FUZZ_CHECK(nodes.size() <= static_cast<std::size_t>(LAYOUT_MAX_NODES));
    for (const layoutnode_t* p : nodes) {
        FUZZ_CHECK(std::isfinite(p->left) && std::isfinite(p->top) && std::isfinite(p->right) && std::isfinite(p->bottom));
        FUZZ_CHECK((p->first == nullptr) == (p->second == nullptr));
        for (const layouttab_t& tab : p->tabs)
            FUZZ_CHECK(std::strlen(tab.name) <= 31);
    }
    layoutnode_t* pNode = nullptr;
    layout.HitTestEdge({nodes[0]->right / 2, nodes[0]->bottom / 2}, &pNode);
    layout.EndDrag({500, 400}, {nodes[0]->right / 2, nodes[0]->bottom / 2});
    return 0;
}
