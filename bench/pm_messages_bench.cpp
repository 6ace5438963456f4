// Benchmark of the window-system core's hot paths: a cross-thread WinSendMsg round
// trip, and LM_INSERTITEM into a list box owned by another thread (the report
// reader's one insert per line). Also the CPU that both threads spend while the
// sender is slow (it works 20 us between sends), as a report writer would be.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "pm/pmwin.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

MRESULT EXPENTRY echo_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) return mp1;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The owner thread: a window of the echo class and a list box, then a message loop.
struct Owner {
  std::atomic<HWND> echo{0}, list{0};
  std::atomic<HMQ> hmq{0};
  std::thread thread;
  Owner() {
    thread = std::thread([this] {
      HAB hab = WinInitialize(0);
      HMQ q = WinCreateMsgQueue(hab, 0);
      WinRegisterClass(hab, "Echo", echo_proc, 0, 0);
      HWND e = WinCreateWindow(HWND_OBJECT, "Echo", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
      list = WinCreateWindow(e, WC_LISTBOX, "", 0, 0, 0, 100, 100, e, HWND_TOP, 10005, nullptr, nullptr);
      hmq = q;
      echo = e;
      echo.notify_all();
      QMSG m;
      while (WinGetMsg(hab, &m, 0, 0, 0)) WinDispatchMsg(hab, &m);
      WinDestroyWindow(e);
      WinDestroyMsgQueue(q);
      WinTerminate(hab);
    });
    echo.wait(0);
  }
  ~Owner() {
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
    thread.join();
  }
};

void spin_for(std::chrono::microseconds d) {
  auto end = Clock::now() + d;
  while (Clock::now() < end) {
  }
}

}  // namespace

int main(int argc, char **argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  Owner owner;

  // Cross-thread send round trips.
  auto t0 = Clock::now();
  double c0 = cpu_seconds();
  for (long i = 0; i < n; ++i) {
    if (WinSendMsg(owner.echo, WM_USER, MPFROMLONG(i), nullptr) != MPFROMLONG(i)) {
      std::fprintf(stderr, "wrong reply at %ld\n", i);
      return 1;
    }
  }
  double send_s = std::chrono::duration<double>(Clock::now() - t0).count();
  double send_cpu = cpu_seconds() - c0;

  // List box inserts from this thread into the owner's list box.
  char line[80];
  std::memset(line, 'x', 70);
  line[70] = '\0';
  t0 = Clock::now();
  for (long i = 0; i < n; ++i) WinSendMsg(owner.list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line));
  double insert_s = std::chrono::duration<double>(Clock::now() - t0).count();
  long count = LONGFROMMR(WinSendMsg(owner.list, LM_QUERYITEMCOUNT, nullptr, nullptr));

  // Slow senders: some work before each send; what do both threads burn together?
  struct Slow {
    int work_us;
    double per_send_us, cpu_percent;
  } slow[] = {{20, 0, 0}, {200, 0, 0}};
  for (Slow &s : slow) {
    long slow_n = std::min(n, 2000000L / (s.work_us + 5));
    t0 = Clock::now();
    c0 = cpu_seconds();
    for (long i = 0; i < slow_n; ++i) {
      spin_for(std::chrono::microseconds(s.work_us));
      WinSendMsg(owner.echo, WM_USER, MPFROMLONG(i), nullptr);
    }
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    s.per_send_us = secs * 1e6 / slow_n - s.work_us;
    s.cpu_percent = 100 * (cpu_seconds() - c0) / secs;
  }

  std::printf("cross-thread WinSendMsg round trip: %ld calls in %.3f s = %.2f us/call (CPU %.0f%% of one core)\n", n,
              send_s, send_s * 1e6 / n, 100 * send_cpu / send_s);
  std::printf("LM_INSERTITEM of a 70-byte line from another thread: %ld calls in %.3f s = %.3f us/call (%ld items)\n", n,
              insert_s, insert_s * 1e6 / n, count);
  for (const Slow &s : slow)
    std::printf("slow sender (%d us of work per send): %.2f us hand-off per send, both threads together %.0f%% "
                "of one core (the sender's own work is 100%%)\n",
                s.work_us, s.per_send_us, s.cpu_percent);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
