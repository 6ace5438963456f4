// The print job on the headless core, as the viewer runs it: a frame with the main
// window's menu, a client window and the report list; the report read into the list
// by the reader thread from a real pipe on standard input; print jobs started as the
// Print command starts them, with what they showed and sounded recorded.
#ifndef PELORIN_TESTS_PRINT_PRINT_JOB_WINDOW_H
#define PELORIN_TESTS_PRINT_PRINT_JOB_WINDOW_H

#include <functional>
#include <string>
#include <vector>

#include "intake/intake_sources.h"
#include "intake_window.h"
#include "pmtest.h"
#include "viewer/ViewFill.h"
#include "viewer/ViewPages.h"

// A numbered message as the user meets it.
struct ShownMessage {
  ULONG id;
  const char *text;
  ULONG alarm;
  ULONG style;
};
extern const ShownMessage kPrintedMessage;
extern const ShownMessage kPrintFailedMessage;

// Compares byte strings too long to print whole: tells only the sizes and where
// they first differ.
testing::AssertionResult same_bytes(const std::string &got, const std::string &want);

class PrintJob : public PmTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads `report` into the emptied list through the reader thread, with a pipe that
  // holds the report (or, for a report larger than a pipe holds, a file) as standard
  // input.
  void read_report(const std::string &report, SourceKind kind = SourceKind::Pipe);
  LONG item_count();

  // Runs one print job to the destination as the Print command does (Print and Exit
  // disabled first) and returns when it has ended; fails unless it enabled both again.
  void print(int use_queue, const std::string &dest);
  // The same, to the destination that the viewer's command line names.
  void print_as_commanded(const std::vector<std::string> &args);
  // The pages and copies of `choice` to the destination, as "Print to" starts them.
  void print_to(int use_queue, const std::string &dest, const PrintChoice &choice);

  // What the last print job showed: exactly the message, with its alarm and no detail;
  // the failure message with this detail (also written to standard error); or nothing.
  void expect_shown(const ShownMessage &message);
  void expect_failure(const std::string &detail);
  void expect_nothing_shown();

  bool enabled(USHORT id) { return menu_item_enabled(w.menu, id); }

  IntakeWindow w;

 private:
  void run_job(const std::function<void(PGPFPARMS)> &start = view_print);
  std::string job_stderr_;  // what the last job wrote to standard error
};

#endif
