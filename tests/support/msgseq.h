// Message-sequence checks: a recording window procedure and one helper that compares
// what a window received with a table of expected messages and prints an aligned
// diff on a mismatch.
#ifndef PELORIN_TESTS_MSGSEQ_H
#define PELORIN_TESTS_MSGSEQ_H

#include <gtest/gtest.h>

#include <cstdio>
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

// What a test expects: a message id, how it came, and optionally the parameters.
struct Expect {
  ULONG msg;
  bool sent;
  bool check_params = false;
  MPARAM mp1 = nullptr;
  MPARAM mp2 = nullptr;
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

inline std::string describe(ULONG msg, bool sent, MPARAM mp1, MPARAM mp2) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "0x%04lx %-6s %p %p", static_cast<unsigned long>(msg), sent ? "sent" : "posted", mp1,
                mp2);
  return buf;
}

// Compares the log with the expected table, in order; prints both side by side.
inline void expect_sequence(const std::vector<MsgRecord> &got, const std::vector<Expect> &want,
                            const char *context) {
  bool ok = got.size() == want.size();
  for (size_t i = 0; ok && i < got.size(); ++i) {
    const Expect &e = want[i];
    ok = got[i].msg == e.msg && got[i].sent == e.sent &&
         (!e.check_params || (got[i].mp1 == e.mp1 && got[i].mp2 == e.mp2));
  }
  if (ok) return;
  std::string table = std::string("message sequence differs: ") + context + "\n";
  size_t n = std::max(got.size(), want.size());
  for (size_t i = 0; i < n; ++i) {
    std::string l = i < want.size() ? describe(want[i].msg, want[i].sent, want[i].mp1, want[i].mp2) : "-";
    std::string r = i < got.size() ? describe(got[i].msg, got[i].sent, got[i].mp1, got[i].mp2) : "-";
    char line[256];
    std::snprintf(line, sizeof line, "  %2zu  want %-40s got %s\n", i, l.c_str(), r.c_str());
    table += line;
  }
  ADD_FAILURE() << table;
}

#endif
