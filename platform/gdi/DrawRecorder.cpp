/*
 * Keeps drawing records in a list behind one mutex and swaps the process-wide recorder pointer.
 * The filtering readers work on a copy taken under the lock, so they may move records out of it
 * while other threads add more.
 */
#include "platform/gdi/DrawRecorder.h"

#include <atomic>

namespace plat {

std::atomic<DrawRecorder*> g_pGlobal{nullptr};

void DrawRecorder::Add(DrawRecord record)
{
    std::lock_guard guard(m_lock);
    m_records.push_back(std::move(record));
}

void DrawRecorder::Clear()
{
    std::lock_guard guard(m_lock);
    m_records.clear();
}

std::vector<DrawRecord> DrawRecorder::Records() const
{
    std::lock_guard guard(m_lock);
    return m_records;
}

std::vector<DrawRecord> DrawRecorder::OfKind(DrawKind kind) const
{
    std::vector<DrawRecord> out;
    for (DrawRecord& r : Records())
        if (r.kind == kind)
            out.push_back(std::move(r));
    return out;
}

std::vector<std::wstring> DrawRecorder::Texts() const
{
    std::vector<std::wstring> out;
    for (const DrawRecord& r : OfKind(DrawKind::Text))
        out.push_back(r.text);
    return out;
}

bool DrawRecorder::FindText(std::wstring_view text, DrawRecord* out) const
{
    for (DrawRecord& r : OfKind(DrawKind::Text)) {
        if (r.text == text) {
            if (out)
                *out = std::move(r);
            return true;
        }
    }
    return false;
}

// Remembers the recorder it replaces, which the destructor puts back; nested recordings must
// therefore end in reverse order of their start, or a finished one is installed again.
ScopedDrawRecording::ScopedDrawRecording(DrawRecorder& recorder) : m_pPrevious(g_pGlobal.exchange(&recorder)) {}

ScopedDrawRecording::~ScopedDrawRecording() { g_pGlobal.store(m_pPrevious); }

} // namespace plat
