/* tasks.cpp: background tasks and deferred updates (shutdown tasks are in shutdown.cpp).
** The task list is singly linked, newest first; a task unlinks itself in its destructor. */
#include "loader/tasks.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

BackgroundTask* backgroundTaskList;
std::vector<DeferredUpdateDelegate*> gDeferredUpdates;

uint32_t taskTicks() { return GetTickCount() >> 4; }

/* Removes node from a list linked through Node::*link. */
template <class Node>
void unlink(Node*& head, Node* node, Node* Node::*link) {
  for (Node** at = &head; *at; at = &((*at)->*link)) {
    if (*at == node) {
      *at = node->*link;
      return;
    }
  }
}

} // namespace

BackgroundTask::BackgroundTask(int32_t period) : mNext(backgroundTaskList), mLastTick(0), mPeriod(period) {
  backgroundTaskList = this;
}

BackgroundTask::~BackgroundTask() { unlink(backgroundTaskList, this, &BackgroundTask::mNext); }

/* A task may destroy itself while it runs: its successor is taken first. */
void TriggerBackgroundTasks() {
  uint32_t now = taskTicks();
  for (BackgroundTask* task = backgroundTaskList; task;) {
    BackgroundTask* next = task->mNext;
    if (int64_t(now) >= int64_t(task->mLastTick) + task->mPeriod) {
      task->Run();
      task->mLastTick = taskTicks();
    }
    task = next;
  }
}

bool HasBackgroundTask() { return backgroundTaskList != nullptr; }

/* Called by compiled code inside long loops: runs the background tasks at most once per distinct
** millisecond tick; no messages are processed and no events delivered. The tasks belong to the
** main thread: a loop on another thread runs none. */
extern "C" void RuntimeBackgroundTask() {
  if (!OnMainThread()) return;
  static DWORD lastTick;
  DWORD now = GetTickCount();
  if (now == lastTick) return;
  TriggerBackgroundTasks();
  lastTick = GetTickCount();
}

void addDeferredUpdate(DeferredUpdateDelegate* update) { gDeferredUpdates.push_back(update); }

void removeDeferredUpdate(DeferredUpdateDelegate* update) {
  gDeferredUpdates.erase(std::remove(gDeferredUpdates.begin(), gDeferredUpdates.end(), update),
                         gDeferredUpdates.end());
}

/* An update may add further updates; they are applied in the same round. */
void applyDeferredUpdates() {
  for (size_t i = 0; i < gDeferredUpdates.size(); ++i) gDeferredUpdates[i]->Update();
  gDeferredUpdates.clear();
}

uint32_t TickCount() { return GetTickCount() / 60; }
uint32_t GetDblTime() { return GetDoubleClickTime() / 60; }
