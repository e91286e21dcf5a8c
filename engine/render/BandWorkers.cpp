/*
 * Shares the numbered tasks of one job between the caller and a set of waiting threads. run()
 * publishes the job under the mutex and raises _job; each thread then claims indices in runTasks()
 * until none remain. There is one set of job fields, so run() must not be called from two threads
 * at once or from inside a task.
 */
#include "render/BandWorkers.h"

#include <immintrin.h>

#include <algorithm>

namespace stage {

namespace {
// About 50 µs of waiting for the next job before sleeping.
constexpr int kSpins = 20000;
}  // namespace

int BandWorkers::suggestedThreads()
{
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then gives 1.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
}

BandWorkers::BandWorkers(int threads)
{
    for (int i = 1; i < threads; ++i)
        _threads.emplace_back([this] { work(); });
}

BandWorkers::~BandWorkers()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        // Raising the job number makes the wait condition true, so sleeping threads wake and see
        // _stopping.
        _job.fetch_add(1);
    }
    _wake.notify_all();
    for (std::thread& t : _threads)
        t.join();
}

void BandWorkers::runTasks(uint64_t job)
{
    for (;;) {
        int i = 0;
        const std::function<void(int)>* task = nullptr;
        {
            std::lock_guard lock(_mutex);
            // A thread that wakes late must not claim work from a job it did not see begin.
            if (_job.load() != job || _next >= _count)
                return;
            i = _next++;
            task = _task;
        }
        (*task)(i);
        // The release pairs with the acquire in run(), so the caller sees everything the tasks
        // wrote.
        _unfinished.fetch_sub(1, std::memory_order_release);
    }
}

void BandWorkers::run(int count, const std::function<void(int)>& task)
{
    if (_threads.empty() || count <= 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    uint64_t job = 0;
    {
        std::lock_guard lock(_mutex);
        _task = &task;
        _count = count;
        _next = 0;
        _unfinished.store(count);
        job = _job.fetch_add(1) + 1;
    }
    _wake.notify_all();
    runTasks(job);
    while (_unfinished.load(std::memory_order_acquire) > 0)
        _mm_pause();
}

void BandWorkers::work()
{
    uint64_t seen = 0;
    for (;;) {
        // The relaxed read is only a hint; the check under the mutex decides.
        for (int spins = 0; _job.load(std::memory_order_relaxed) == seen && spins < kSpins; ++spins)
            _mm_pause();
        uint64_t job = 0;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _job.load() != seen; });
            if (_stopping)
                return;
            job = seen = _job.load();
        }
        runTasks(job);
    }
}

}  // namespace stage
