// Message-sequence checks: a recording window procedure, a selection of the records
// a test looks at, and one helper that compares them with a table of expected
// messages and prints an aligned diff on a mismatch.
#ifndef PELORIN_TESTS_MSGSEQ_H
#define PELORIN_TESTS_MSGSEQ_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "pm/pmwin.h"

struct MsgRecord {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  bool sent;  // arrived through a send (true) or through the posted queue (false)
};

// What a test expects: a message id, how it came, optionally the parameters, and
// optionally the window (0: any).
struct Expect {
  ULONG msg;
  bool sent;
  bool check_params = false;
  MPARAM mp1 = nullptr;
  MPARAM mp2 = nullptr;
  HWND hwnd = 0;
};

class MessageLog {
 public:
  void add(const MsgRecord &r) {
    std::lock_guard<std::mutex> g(m_);
    log_.push_back(r);
  }
  std::vector<MsgRecord> take() {
    std::lock_guard<std::mutex> g(m_);
    std::vector<MsgRecord> out;
    out.swap(log_);
    return out;
  }

 private:
  std::mutex m_;
  std::vector<MsgRecord> log_;
};

inline std::string describe(HWND hwnd, ULONG msg, bool sent, MPARAM mp1, MPARAM mp2) {
  char buf[112];
  std::snprintf(buf, sizeof buf, "%08lx 0x%04lx %-6s %p %p", static_cast<unsigned long>(hwnd),
                static_cast<unsigned long>(msg), sent ? "sent" : "posted", mp1, mp2);
  return buf;
}

// The records a test looks at: those of window hwnd (0: any) and of the messages
// msgs (none given: any), in the order they came.
inline std::vector<MsgRecord> messages_of(const std::vector<MsgRecord> &log, HWND hwnd,
                                          std::initializer_list<ULONG> msgs = {}) {
  std::vector<MsgRecord> out;
  for (const MsgRecord &r : log)
    if ((!hwnd || r.hwnd == hwnd) && (msgs.size() == 0 || std::find(msgs.begin(), msgs.end(), r.msg) != msgs.end()))
      out.push_back(r);
  return out;
}

// Compares the log with the expected table, in order; prints both side by side.
inline void expect_sequence(const std::vector<MsgRecord> &got, const std::vector<Expect> &want,
                            const char *context) {
  bool ok = got.size() == want.size();
  for (size_t i = 0; ok && i < got.size(); ++i) {
    const Expect &e = want[i];
    ok = got[i].msg == e.msg && got[i].sent == e.sent && (!e.hwnd || got[i].hwnd == e.hwnd) &&
         (!e.check_params || (got[i].mp1 == e.mp1 && got[i].mp2 == e.mp2));
  }
  if (ok) return;
  std::string table = std::string("message sequence differs: ") + context + "\n";
  size_t n = std::max(got.size(), want.size());
  for (size_t i = 0; i < n; ++i) {
    std::string l = i < want.size() ? describe(want[i].hwnd, want[i].msg, want[i].sent, want[i].mp1, want[i].mp2) : "-";
    std::string r = i < got.size() ? describe(got[i].hwnd, got[i].msg, got[i].sent, got[i].mp1, got[i].mp2) : "-";
    char line[320];
    std::snprintf(line, sizeof line, "  %2zu  want %-50s got %s\n", i, l.c_str(), r.c_str());
    table += line;
  }
  ADD_FAILURE() << table;
}

#endif
