/*
 * Keeps one modal hook and one idle function for the whole process behind a mutex, and copies a
 * function out before it runs, so that a hook may install another without deadlocking.
 */
#include "platform/wnd/ModalHook.h"

#include <mutex>

namespace plat {
namespace {

struct HookSlot {
    std::mutex lock;
    ModalHook hook;
    ModalIdle idle;
};

HookSlot& Slot()
{
    static HookSlot slot;
    return slot;
}

ModalHook Exchange(ModalHook hook)
{
    std::lock_guard guard(Slot().lock);
    std::swap(Slot().hook, hook);
    return hook;
}

} // namespace

void SetModalHook(ModalHook hook) { Exchange(std::move(hook)); }

int CallModalHook(const ModalRequest& request)
{
    ModalHook hook;
    {
        std::lock_guard guard(Slot().lock);
        hook = Slot().hook;
    }
    return hook ? hook(request) : kModalNoAnswer;
}

void SetModalIdle(ModalIdle idle)
{
    std::lock_guard guard(Slot().lock);
    Slot().idle = std::move(idle);
}

ModalIdle GetModalIdle()
{
    std::lock_guard guard(Slot().lock);
    return Slot().idle;
}

ScopedModalHook::ScopedModalHook(ModalHook hook) : m_previous(Exchange(std::move(hook))) {}
// Scopes must end in reverse order, since each puts back what it found.
ScopedModalHook::~ScopedModalHook() { Exchange(std::move(m_previous)); }

} // namespace plat
