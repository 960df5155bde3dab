// Background renders of clips: a bounded set of threads renders any number of clips, each one
// exactly once, and a clip wanted while its render still waits in the queue renders where it is
// wanted instead of waiting behind the others.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/RenderWorkers.h"

namespace eng {
namespace {

// Clips keep 16-bit samples: what is read back is the value rendered to within one step.

TEST(RenderWorkersTest, ManyClipsRenderOnceEachOnNoMoreThreadsThanThePoolHas) {
    constexpr int kClips = 40;
    std::mutex mutex;
    std::set<std::thread::id> renderThreads;
    std::atomic<int> renders{0};
    std::vector<std::unique_ptr<AudioClip>> clips;
    {
        RenderWorkers workers(3);
        for (int i = 0; i < kClips; ++i) {
            clips.push_back(std::make_unique<AudioClip>(
                "clip", 64, 8000,
                [&, i] {
                    renders.fetch_add(1);
                    {
                        std::lock_guard lock(mutex);
                        renderThreads.insert(std::this_thread::get_id());
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return std::vector<float>(64, static_cast<float>(i) / kClips);
                },
                workers));
        }
    }  // the pool drains its queue before it goes
    for (int i = 0; i < kClips; ++i) {
        ASSERT_TRUE(clips[i]->IsReady()) << "clip " << i;
        EXPECT_NEAR(clips[i]->Samples()[0], static_cast<float>(i) / kClips, AudioClip::kPcmStep)
            << "clip " << i;
        EXPECT_NEAR(clips[i]->Peak(), static_cast<float>(i) / kClips, AudioClip::kPcmStep) << "clip " << i;
    }
    EXPECT_EQ(renders.load(), kClips);
    EXPECT_LE(renderThreads.size(), 3u);
    EXPECT_FALSE(renderThreads.contains(std::this_thread::get_id()));
}

TEST(RenderWorkersTest, AClipWantedWhileQueuedRendersOnTheThreadThatWantsIt) {
    RenderWorkers workers(1);
    // The only worker is held busy until the end of the test.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> busy;
    workers.Submit([&busy, released] {
        busy.set_value();
        released.wait();
    });
    busy.get_future().wait();

    std::thread::id renderedOn;
    AudioClip clip(
        "queued", 4, 8000,
        [&renderedOn] {
            renderedOn = std::this_thread::get_id();
            return std::vector<float>{0.f, -0.5f, 0.25f, 0.f};
        },
        workers);
    EXPECT_FALSE(clip.IsReady());  // never waits, never renders
    ASSERT_EQ(clip.Samples().size(), 4u);
    EXPECT_EQ(renderedOn, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(clip.Peak(), 0.5f);
    EXPECT_TRUE(clip.IsReady());
    release.set_value();
}

// A render nobody can hear any more is dropped while it still waits: the last copy of its clip
// going is what drops it, so a copy that lives on still gets its samples.
TEST(RenderWorkersTest, ARenderStillQueuedWhenItsLastClipGoesNeverRuns) {
    std::atomic<int> renders{0};
    auto render = [&renders] {
        renders.fetch_add(1);
        return std::vector<float>{0.5f, 0.25f};
    };
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::optional<AudioClip> kept;
    {
        RenderWorkers workers(1);
        std::promise<void> busy;
        workers.Submit([&busy, released] {
            busy.set_value();
            released.wait();
        });
        busy.get_future().wait();
        std::optional<AudioClip> dropped;
        dropped.emplace("dropped", 2, 8000, render, workers);
        const std::shared_future<AudioClip::Rendered> droppedRender = dropped->Pending();
        AudioClip original("kept", 2, 8000, render, workers);
        kept.emplace(original);  // a copy shares the render
        dropped.reset();
        EXPECT_THROW(droppedRender.get(), std::future_error) << "nobody is left to hear it";
        release.set_value();
    }  // the pool drains its queue before it goes: the kept clip's render runs, the other does not
    EXPECT_EQ(renders.load(), 1);
    ASSERT_TRUE(kept->IsReady());
    EXPECT_NEAR(kept->Samples()[1], 0.25f, AudioClip::kPcmStep);
}

TEST(RenderWorkersTest, ARenderThatThrowsReachesTheReaderAndSparesTheWorker) {
    RenderWorkers workers(1);
    AudioClip broken(
        "broken", 8, 8000, []() -> std::vector<float> { throw std::runtime_error("no"); }, workers);
    EXPECT_THROW(broken.Samples(), std::runtime_error);
    AudioClip next(
        "next", 2, 8000,
        [] {
            return std::vector<float>{0.1f, 0.2f};
        },
        workers);
    EXPECT_NEAR(next.Samples()[1], 0.2f, AudioClip::kPcmStep);
}

TEST(RenderWorkersTest, TheSharedPoolIsSmall) {
    EXPECT_GE(RenderWorkers::Shared().ThreadCount(), 1);
    EXPECT_LE(RenderWorkers::Shared().ThreadCount(), 4);
}

}  // namespace
}  // namespace eng
