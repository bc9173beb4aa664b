#pragma once
// Timers keyed by target and name. A per-frame timer (interval 0) is called every frame with the
// frame's dt. An interval timer adds up frame times and, on the first frame where the sum reaches
// its interval, is called once with the sum and starts again from zero (at most once per frame).
// Timers are called in the order they were scheduled. A timer scheduled (or resumed) during a
// frame first counts time from the next frame. Scheduling, unscheduling and pausing from inside a
// callback are safe, including a timer unscheduling itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    /// Times within this many seconds of an interval count as reached, so that sums of rounded
    /// frame times (12 x 1/60 s) land on the frame they are meant to.
    static constexpr double kTimeTolerance = 1e-6;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Adds the timer (target, name), replacing one of that key (the new one goes last in the
    /// calling order and counts from zero). `repeats` < 0 = forever, otherwise the timer is called
    /// repeats + 1 times and then removed. A paused timer accumulates nothing.
    void schedule(const void* target, const std::string& name, Callback callback,
                  float interval = 0, bool paused = false, int repeats = -1);
    void unschedule(const void* target, const std::string& name);
    void unscheduleAll(const void* target);
    /// Removes every timer of every target.
    void unscheduleEverything();
    [[nodiscard]] bool isScheduled(const void* target, const std::string& name) const;

    /// Pausing keeps the timers and their accumulated time.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    /// Marks the start of a frame: timers added from now on wait for the next frame.
    void beginFrame();
    /// Runs due timers with this frame's dt (seconds).
    void update(float dt);

    [[nodiscard]] std::size_t timerCount() const;

  private:
    struct Timer;
    Timer* find(const void* target, const std::string& name) const;
    void purge();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::uint64_t frame_ = 0;
    int updating_ = 0;
    bool needsPurge_ = false;
};

}  // namespace eng
