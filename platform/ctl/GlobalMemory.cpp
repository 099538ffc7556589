// Global memory blocks: the handles the clipboard and the data exchanges of the grid pass around.
// A handle names a block in one table, so a stale or foreign handle finds nothing.
#include "platform/base/debug.h"
#include "platform/wnd/winuser.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Block {
    std::vector<unsigned char> bytes;
    int nLocks = 0;
};

struct BlockTable {
    std::mutex lock;
    std::unordered_map<HGLOBAL, Block> blocks;
    std::uintptr_t nNext = 0x40000;
};

BlockTable& Table()
{
    static BlockTable* table = new BlockTable; // outlives static destruction
    return *table;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t dwBytes)
{
    BlockTable& t = Table();
    std::lock_guard guard(t.lock);
    const auto h = reinterpret_cast<HGLOBAL>(t.nNext);
    t.nNext += 16;
    // Every block starts zeroed, whatever the flags ask: no memory is handed out unwritten.
    t.blocks[h].bytes.assign(dwBytes, 0);
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, std::size_t dwBytes, UINT)
{
    BlockTable& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.blocks.find(hMem);
    if (it == t.blocks.end() || it->second.nLocks > 0)
        return nullptr;
    it->second.bytes.resize(dwBytes, 0);
    return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    BlockTable& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.blocks.find(hMem);
    if (it == t.blocks.end())
        return nullptr;
    ++it->second.nLocks;
    // A block of size 0 still answers a distinct pointer, as Windows does for a locked empty block.
    if (it->second.bytes.empty())
        it->second.bytes.reserve(1);
    return it->second.bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    BlockTable& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.blocks.find(hMem);
    if (it == t.blocks.end() || it->second.nLocks == 0)
        return FALSE;
    return --it->second.nLocks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL hMem)
{
    BlockTable& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.blocks.find(hMem);
    return it == t.blocks.end() ? 0 : it->second.bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    BlockTable& t = Table();
    std::lock_guard guard(t.lock);
    if (!t.blocks.erase(hMem)) {
        if (hMem)
            TRACE(L"GlobalFree: %p is no memory block\n", hMem);
        return hMem;
    }
    return nullptr;
}
