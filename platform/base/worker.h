// Worker threads that no window waits for. A window that closes while its worker still runs
// leaves the worker to finish on its own (having cancelled what it waits for); the platform joins
// each worker once it has ended, when a later one starts and at the latest when the process
// ends, so that closing a window never waits for one.
#pragma once

#include <functional>

namespace plat {

// Runs fn on a thread of its own. fn must own or share everything it uses: the caller may be
// gone before it ends. False when no thread could be started.
bool StartWorker(std::function<void()> fn);

} // namespace plat
