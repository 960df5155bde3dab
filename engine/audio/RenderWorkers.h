#pragma once
// A few threads that render synthesised clips while the game loads on: a bounded number however
// many clips are queued (every sound and every music piece is one job). A job still waiting in
// the queue when its samples are wanted runs at once on the thread that wants them, so reading a
// clip never waits behind the renders of others.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class RenderWorkers {
public:
    /// One queued render. Run() does the work once, on whichever thread comes first.
    class Job {
    public:
        explicit Job(std::function<void()> work) : _work(std::move(work)) {}
        /// Runs the work unless a worker has taken it; true when this call ran it.
        bool Run();
        /// Drops the work unless it has begun (it then never runs); true when this call dropped it.
        bool Cancel();

    private:
        std::atomic<bool> _taken{false};
        std::function<void()> _work;
    };

    /// The process's workers: the machine's cores less one for the main thread, at least 1, at most 4.
    static RenderWorkers& Shared();

    /// [Limit: threads >= 1; fewer are raised to 1]
    explicit RenderWorkers(int threads);
    /// Renders what is still queued, then joins the threads.
    ~RenderWorkers();
    RenderWorkers(const RenderWorkers&) = delete;
    RenderWorkers& operator=(const RenderWorkers&) = delete;

    /// Queues work; it must touch nothing but what it owns. Exceptions must not leave it.
    std::shared_ptr<Job> Submit(std::function<void()> work);
    int ThreadCount() const { return static_cast<int>(_threads.size()); }

private:
    void Work();
    static void ReleaseFreedMemory();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Job>> _queue;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace eng
