#include "platform/gdi/Surface.h"

#include <algorithm>
#include <mutex>

namespace plat::detail {
namespace {

// At most this many buffers and this many pixels (32 MB) are kept: four full-HD frames, more
// than the memory bitmaps that paints make at one time.
constexpr std::size_t kKeptBuffers = 4;
constexpr std::size_t kKeptPixelsMax = 8 * 1024 * 1024;

struct Kept {
    std::mutex lock;
    std::vector<std::vector<std::uint32_t>> buffers; // oldest first
    std::size_t pixels = 0;
};

Kept& TheKept()
{
    static Kept* kept = new Kept; // outlives every static surface released at exit
    return *kept;
}

} // namespace

std::vector<std::uint32_t> TakePixelBuffer(std::size_t n)
{
    Kept& kept = TheKept();
    std::lock_guard guard(kept.lock);
    // The newest buffer that fits without wasting more than a quarter of itself.
    for (auto it = kept.buffers.rbegin(); it != kept.buffers.rend(); ++it) {
        const std::size_t room = it->capacity();
        if (room >= n && room - n <= room / 4) {
            std::vector<std::uint32_t> out = std::move(*it);
            kept.buffers.erase(std::next(it).base());
            kept.pixels -= room;
            return out;
        }
    }
    return {};
}

void GivePixelBuffer(std::vector<std::uint32_t>&& pixels)
{
    std::vector<std::uint32_t> buffer = std::move(pixels);
    const std::size_t room = buffer.capacity();
    if (room < kKeptPixelsMin || room > kKeptPixelsMax)
        return; // freed here
    buffer.clear();
    Kept& kept = TheKept();
    std::vector<std::vector<std::uint32_t>> dropped;
    std::lock_guard guard(kept.lock);
    while (!kept.buffers.empty() && (kept.buffers.size() >= kKeptBuffers || kept.pixels + room > kKeptPixelsMax)) {
        kept.pixels -= kept.buffers.front().capacity();
        dropped.push_back(std::move(kept.buffers.front()));
        kept.buffers.erase(kept.buffers.begin());
    }
    kept.pixels += room;
    kept.buffers.push_back(std::move(buffer));
}

} // namespace plat::detail
