#include "engine/audio/RenderWorkers.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {

constexpr int kMaxSharedThreads = 4;

}  // namespace

bool RenderWorkers::Job::Run() {
    if (_taken.exchange(true)) return false;
    std::function<void()> work = std::move(_work);
    work();
    return true;
}

bool RenderWorkers::Job::Cancel() {
    if (_taken.exchange(true)) return false;
    _work = nullptr;  // whatever the work holds goes now, not when a worker reaches the job
    return true;
}

RenderWorkers& RenderWorkers::Shared() {
    static RenderWorkers workers(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, kMaxSharedThreads));
    return workers;
}

RenderWorkers::RenderWorkers(int threads) {
    const int count = std::max(1, threads);
    _threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        _threads.emplace_back([this] { Work(); });
}

RenderWorkers::~RenderWorkers() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
}

std::shared_ptr<RenderWorkers::Job> RenderWorkers::Submit(std::function<void()> work) {
    auto job = std::make_shared<Job>(std::move(work));
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(job);
    }
    _wake.notify_one();
    return job;
}

void RenderWorkers::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Stopping still drains the queue, so no clip is left with a render that never comes.
            if (_queue.empty()) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        const bool ran = job->Run();
        job.reset();
        bool idle = false;
        {
            std::lock_guard lock(_mutex);
            idle = _queue.empty();
        }
        if (ran && idle) ReleaseFreedMemory();
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define ENG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_ADDRESS_SANITIZER 1
#endif
#endif

void RenderWorkers::ReleaseFreedMemory() {
#if defined(__GLIBC__) && !defined(ENG_ADDRESS_SANITIZER)
    // A render frees buffers of many megabytes; glibc keeps the freed pages of a thread's arena
    // mapped, where nothing but another render would reuse them. Once the queue is empty they go
    // back to the system. Under AddressSanitizer the heap is not glibc's: trimming glibc's unused
    // arenas there raced its thread-exit bookkeeping ("a->attached_threads > 0" at exit).
    malloc_trim(0);
#endif
}

}  // namespace eng
