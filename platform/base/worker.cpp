#include "platform/base/worker.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {
namespace {

struct worker_t {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> pEnded;
};

class CWorkers {
public:
    ~CWorkers()
    {
        std::lock_guard lock(m_lock);
        for (worker_t& w : m_workers)
            w.thread.join();
    }
    void Add(worker_t worker)
    {
        std::lock_guard lock(m_lock);
        // An ended worker has only its return left to make.
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (*it->pEnded) {
                it->thread.join();
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
        m_workers.push_back(std::move(worker));
    }

private:
    std::mutex m_lock;
    std::vector<worker_t> m_workers;
};

CWorkers& Workers()
{
    static CWorkers s_workers;
    return s_workers;
}

} // namespace

bool StartWorker(std::function<void()> fn)
{
    CWorkers& workers = Workers(); // made before the first worker, so it outlives them all
    auto pEnded = std::make_shared<std::atomic<bool>>(false);
    worker_t worker;
    worker.pEnded = pEnded;
    try {
        worker.thread = std::thread([fn = std::move(fn), pEnded]() mutable {
            fn();
            fn = nullptr; // what it held goes before the worker counts as ended
            *pEnded = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    workers.Add(std::move(worker));
    return true;
}

} // namespace plat
