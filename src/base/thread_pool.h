#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <utility>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#include <sanitizer/tsan_interface.h>
#define VANTREL_THREAD_SANITIZER 1
#endif
#endif

namespace vantrel {

// Tells ThreadSanitizer that what this thread did before handOver is seen by
// the thread that calls takeOver with the same tag after it. Qt's libraries
// are not built with ThreadSanitizer, so the order that their queues and
// locks give is invisible to it. Nothing in other builds.
inline void handOver([[maybe_unused]] void *tag)
{
#ifdef VANTREL_THREAD_SANITIZER
    __tsan_release(tag);
#endif
}

inline void takeOver([[maybe_unused]] void *tag)
{
#ifdef VANTREL_THREAD_SANITIZER
    __tsan_acquire(tag);
#endif
}

// Runs the task on the thread pool; the task sees everything the caller did
// before. The task object is made here, before the hand-over,
// so that none of it is written where ThreadSanitizer cannot see the order.
template <typename Task> void startOnThreadPool(QThreadPool &pool, Task task)
{
    class Runnable : public QRunnable
    {
    public:
        explicit Runnable(Task &&task) : m_task(std::move(task)) {}
        void run() override
        {
            takeOver(this);
            m_task();
        }

    private:
        Task m_task;
    };
    auto *runnable = new Runnable(std::move(task));
    handOver(runnable);
    pool.start(runnable);
}

} // namespace vantrel
