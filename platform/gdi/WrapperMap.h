// Which C++ wrapper (CDC, CGdiObject) holds a handle: the permanent wrappers that attached it,
// and temporary ones made for FromHandle that live until the handle itself is deleted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace plat {

template <class Handle, class Wrapper>
class WrapperMap {
public:
    // The wrapper of h: a permanent one, else a temporary one, made by make() when there is none
    // yet (make answers nullptr for handles it cannot wrap).
    // make() runs with the map locked: it must not call into the drawing layer, whose lock a
    // thread inside a DC use (DcUse.h) holds while it asks this map.
    template <class Make>
    Wrapper* Find(Handle h, Make make)
    {
        std::lock_guard guard(m_lock);
        if (Wrapper* pFound = Lookup(h))
            return pFound;
        std::unique_ptr<Wrapper> wrapper = make(h);
        Wrapper* result = wrapper.get();
        if (wrapper)
            m_temporary.emplace(h, std::move(wrapper));
        return result;
    }

    // The wrapper of h when there is one already, else nullptr.
    Wrapper* Existing(Handle h)
    {
        std::lock_guard guard(m_lock);
        return Lookup(h);
    }

    void AddPermanent(Handle h, Wrapper* wrapper)
    {
        std::lock_guard guard(m_lock);
        ForgetRecent(h);
        m_permanent[h] = wrapper;
    }

    void RemovePermanent(Handle h, Wrapper* wrapper)
    {
        std::lock_guard guard(m_lock);
        if (auto it = m_permanent.find(h); it != m_permanent.end() && it->second == wrapper) {
            ForgetRecent(h);
            m_permanent.erase(it);
        }
    }

    // The handle is gone: its temporary wrapper goes too, after forget() cleared its handle.
    template <class Forget>
    void HandleDeleted(Handle h, Forget forget)
    {
        std::unique_ptr<Wrapper> gone;
        {
            std::lock_guard guard(m_lock);
            auto it = m_temporary.find(h);
            if (it == m_temporary.end())
                return;
            ForgetRecent(h);
            gone = std::move(it->second);
            m_temporary.erase(it);
        }
        forget(*gone);
    }

private:
    // The wrappers last found, a slot for each few handles: drawing code asks for the same few
    // pens and brushes (the one it selects and the one it puts back) thousands of times a paint,
    // and a map's lookup of a pointer divides. Every slot names a wrapper the maps hold; a
    // change to what a handle maps to clears its slot. All with m_lock held.
    struct Recent {
        Handle h{};
        Wrapper* pWrapper = nullptr;
    };
    static constexpr std::size_t kRecent = 16;
    static std::size_t Slot(Handle h) { return (reinterpret_cast<std::uintptr_t>(h) >> 4) % kRecent; }

    Wrapper* Lookup(Handle h)
    {
        Recent& recent = m_recent[Slot(h)];
        if (recent.h == h && h)
            return recent.pWrapper;
        Wrapper* pFound = nullptr;
        if (auto it = m_permanent.find(h); it != m_permanent.end())
            pFound = it->second;
        else if (auto it2 = m_temporary.find(h); it2 != m_temporary.end())
            pFound = it2->second.get();
        if (pFound)
            recent = Recent{h, pFound};
        return pFound;
    }
    void ForgetRecent(Handle h)
    {
        if (Recent& recent = m_recent[Slot(h)]; recent.h == h)
            recent = Recent{};
    }

    std::array<Recent, kRecent> m_recent{};
    std::mutex m_lock;
    std::unordered_map<Handle, Wrapper*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Wrapper>> m_temporary;
};

} // namespace plat
