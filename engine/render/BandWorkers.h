#pragma once
// A few threads that draw bands of a target's rows at once. The calling thread works too, so
// `threads` of 1 makes none. Between jobs the threads wait a moment spinning (jobs come in quick
// succession while a frame is drawn), then sleep.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace stage {

class BandWorkers {
public:
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(_threads.size()) + 1; }
    // Half the machine's cores, one to four: the rest stay free for everything else running.
    static int suggestedThreads();
    // Runs task(0) … task(count - 1) over the threads; returns once all have run.
    void run(int count, const std::function<void(int)>& task);

private:
    void work();
    // Runs tasks of job `job` until none are left (or another job has begun).
    void runTasks(uint64_t job);

    std::vector<std::thread> _threads;
    std::mutex _mutex;  // guards the job's fields below
    std::condition_variable _wake;
    std::atomic<uint64_t> _job{0};  // bumped for each job
    std::atomic<int> _unfinished{0};
    int _next = 0, _count = 0;
    const std::function<void(int)>* _task = nullptr;
    bool _stopping = false;
};

}  // namespace stage
