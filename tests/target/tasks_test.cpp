// Background tasks, shutdown tasks and deferred updates, driven through passes of the event loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "loader/shutdown.h"
#include "loader/tasks.h"

extern "C" void RuntimeBackgroundTask();

namespace {

struct CountingTask : BackgroundTask {
  explicit CountingTask(int32_t period) : BackgroundTask(period) {}
  void Run() override { ++runs; }
  int runs = 0;
};

/* Destroys itself on its first run: the loop must go on with the tasks after it. */
struct OneShotTask : BackgroundTask {
  explicit OneShotTask(int* runs) : BackgroundTask(0), runs_(runs) {}
  void Run() override {
    ++*runs_;
    delete this;
  }
  int* runs_;
};

std::vector<std::string> log;

struct LoggingShutdown : runShutdownTask {
  explicit LoggingShutdown(std::string name) : name_(std::move(name)) {}
  ~LoggingShutdown() override { log.push_back(name_); }
  std::string name_;
};

struct CountingUpdate : DeferredUpdateDelegate {
  void Update() override { ++updates; }
  int updates = 0;
};

} // namespace

TEST(BackgroundTasks, PeriodZeroRunsEveryPassAndLongPeriodsWait) {
  CountingTask everyPass(0), rarely(0x7FFFFFFF);
  int oneShotRuns = 0;
  new OneShotTask(&oneShotRuns);
  EXPECT_TRUE(HasBackgroundTask());
  bShutdown = 0;
  for (int pass = 0; pass < 5; ++pass) HandleEvents();  // no window: passes poll, never wait
  EXPECT_EQ(everyPass.runs, 5);
  EXPECT_EQ(rarely.runs, 0);  // not due before its period has passed since tick 0
  EXPECT_EQ(oneShotRuns, 1);
  EXPECT_TRUE(bShutdown);     // no runtime window is left: the loop is told to end
}

TEST(BackgroundTasks, RuntimeBackgroundTaskRunsOncePerTick) {
  CountingTask task(0);
  DWORD start = GetTickCount();
  int calls = 0;
  while (GetTickCount() - start < 50) {
    RuntimeBackgroundTask();
    ++calls;
  }
  EXPECT_GT(task.runs, 0);
  EXPECT_LT(task.runs, calls);                        // repeated calls in one tick run nothing
  EXPECT_LE(task.runs, int(GetTickCount() - start) + 1);
}

TEST(ShutdownTasks, NewestFirstAndExactlyOnce) {
  log.clear();
  new LoggingShutdown("first");
  new LoggingShutdown("second");
  auto* removed = new LoggingShutdown("removed early");
  new LoggingShutdown("third");
  delete removed;  // a task destroyed before shutdown leaves the list
  log.clear();
  runShutdownAll();
  EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first"}));
  runShutdownAll();
  EXPECT_EQ(log.size(), 3u);
}

TEST(DeferredUpdates, AppliedAfterThePassAndRemovable) {
  CountingUpdate kept, removed;
  addDeferredUpdate(&kept);
  addDeferredUpdate(&removed);
  addDeferredUpdate(&removed);
  removeDeferredUpdate(&removed);  // every occurrence
  bShutdown = 0;
  HandleEvents();
  HandleEvents();
  EXPECT_EQ(kept.updates, 1);
  EXPECT_EQ(removed.updates, 0);
}

TEST(EventLoop, QuitMessageEndsTheLoop) {
  bShutdown = 0;
  PostQuitMessage(0);
  mainloop();
  EXPECT_TRUE(bShutdown);
}
