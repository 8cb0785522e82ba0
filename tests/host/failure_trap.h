// failure_trap.h: lets a test watch the runtime's failure paths without ending the test process.
// While a FailureTrap lives, a fatal error records its text and whether the allocator lock was free,
// then throws ProcessEnded; internal checks are recorded; the system allocator can be made to fail.
#pragma once
#include <chrono>
#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "library/allocator.h"
#include "library/failure_hooks.h"

struct ProcessEnded {
  int exitCode;
};

class FailureTrap {
public:
  FailureTrap()
      : report_(velt::gErrorReportHook), end_(velt::gEndProcessHook), check_(velt::gInternalCheckHook),
        system_(velt::gSystemAllocate) {
    reports().clear();
    lockFreeAtReport().clear();
    checks().clear();
    velt::gErrorReportHook = [](const char* text) {
      reports().push_back(text);
      lockFreeAtReport().push_back(allocatorLockIsFree());
    };
    velt::gEndProcessHook = [](int exitCode) { throw ProcessEnded{exitCode}; };
    velt::gInternalCheckHook = [](const char* what) { checks().push_back(what); };
  }
  ~FailureTrap() {
    velt::gErrorReportHook = report_;
    velt::gEndProcessHook = end_;
    velt::gInternalCheckHook = check_;
    velt::gSystemAllocate = system_;
  }
  FailureTrap(const FailureTrap&) = delete;
  FailureTrap& operator=(const FailureTrap&) = delete;

  /* From now on the system has no memory to give. */
  void exhaustSystem() { velt::gSystemAllocate = [](size_t) -> void* { return nullptr; }; }

  static std::vector<std::string>& reports() {
    static std::vector<std::string> texts;
    return texts;
  }
  static std::vector<bool>& lockFreeAtReport() {
    static std::vector<bool> free;
    return free;
  }
  static std::vector<std::string>& checks() {
    static std::vector<std::string> texts;
    return texts;
  }

private:
  /* Whether another thread can take the allocator lock within a few seconds. A thread that cannot
  ** is left waiting; it finishes once the lock is released. */
  static bool allocatorLockIsFree() {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done] {
      velt::allocatorUsage();
      done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  }

  velt::ErrorReportHook report_;
  velt::EndProcessHook end_;
  velt::InternalCheckHook check_;
  velt::SystemAllocate system_;
};
