// Serving the core's queue and Qt's events in an offscreen test until a condition holds.
#ifndef PELORIN_TESTS_QT_PUMP_H
#define PELORIN_TESTS_QT_PUMP_H

#include <chrono>
#include <functional>
#include <thread>

#include "pmtest.h"

// Serves the queue and Qt until cond() holds; false after the time limit.
inline bool pump_until(HAB hab, std::function<bool()> cond,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
      t_dispatching_posted = true;
      WinDispatchMsg(hab, &q);
      t_dispatching_posted = false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

#endif
