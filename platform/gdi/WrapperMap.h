// Which C++ wrapper (CDC, CGdiObject) holds a handle: the permanent wrappers that attached it,
// and temporary ones made for FromHandle that live until the handle itself is deleted.
#pragma once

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
        if (auto it = m_permanent.find(h); it != m_permanent.end())
            return it->second;
        if (auto it = m_temporary.find(h); it != m_temporary.end())
            return it->second.get();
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
        if (auto it = m_permanent.find(h); it != m_permanent.end())
            return it->second;
        if (auto it = m_temporary.find(h); it != m_temporary.end())
            return it->second.get();
        return nullptr;
    }

    void AddPermanent(Handle h, Wrapper* wrapper)
    {
        std::lock_guard guard(m_lock);
        m_permanent[h] = wrapper;
    }

    void RemovePermanent(Handle h, Wrapper* wrapper)
    {
        std::lock_guard guard(m_lock);
        if (auto it = m_permanent.find(h); it != m_permanent.end() && it->second == wrapper)
            m_permanent.erase(it);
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
            gone = std::move(it->second);
            m_temporary.erase(it);
        }
        forget(*gone);
    }

private:
    std::mutex m_lock;
    std::unordered_map<Handle, Wrapper*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Wrapper>> m_temporary;
};

} // namespace plat
