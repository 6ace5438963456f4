// The "Print to" dialog in the viewer on the headless core, driven by messages from a
// second thread as a user's clicks and typing would drive it: what it offers, what it
// refuses, and the bytes that its choices deliver to the private scheduler's queues
// and to a file.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "print/private_cups.h"
#include "viewer/ViewGoto.h"
#include "viewer/ViewPrintTo.h"
#include "viewer_fixture.h"

namespace {

using private_cups::kDefaultQueue;
using private_cups::kOtherQueue;

// Four pages; the setup (reset, landscape) before the first text.
const char kReport[] = "\x1b" "E\x1b&l1OTitle\none\n\ftwo\n\fthree\n\ffour\n";
const std::string kSetup = "\x1b" "E\x1b&l1O";
const std::string kPage1 = "\x1b" "E\x1b&l1OTitle\r\none\r\n\r\n\f";
const std::string kPage2 = "two\r\n\r\n\f";
const std::string kPage3 = "three\r\n\r\n\f";
const std::string kPage4 = "four\r\n";

class PrintToTest : public ViewerTest {
 protected:
  void SetUp() override {
    private_cups::use();
    ViewerTest::SetUp();
  }

  std::string text_of(HWND dlg, ULONG id) {
    char buf[512] = {};
    WinQueryDlgItemText(dlg, id, sizeof buf, buf);
    return buf;
  }
  std::vector<std::string> printers(HWND dlg) {
    std::vector<std::string> items;
    HWND list = WinWindowFromID(dlg, ID_PTQUEUELIST);
    const LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG i = 0; i < n; ++i) {
      char buf[256] = {};
      WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2LONG(i, sizeof buf), MPFROMP(buf));
      items.push_back(buf);
    }
    return items;
  }

  // Chooses Print to as the menu does and, on a thread of its own, acts on the dialog
  // with `act` (given the dialog, on that thread) once it is shown; returns when the
  // dialog has gone and any job it started has ended.
  void print_to(const std::function<void(HWND)> &act) {
    ASSERT_TRUE(enabled(ID_ACTIONPRINTTO));
    pm::clear_recordings();
    std::atomic<bool> done{false};
    std::thread user([&] {
      const HAB hab = WinInitialize(0);
      const HMQ hmq = WinCreateMsgQueue(hab, 0);
      Watchdog dog(std::chrono::seconds(30), "the Print to dialog");
      while (!printto_dialog()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      act(printto_dialog());
      WinDestroyMsgQueue(hmq);
      WinTerminate(hab);
      done = true;
    });
    // The command's dialog runs a loop of its own inside the serving.
    WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(ID_ACTIONPRINTTO), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    wait_until([&] { return done.load() && printto_dialog() == 0; }, "the dialog to go");
    user.join();
    wait_until([this] { return out_hwnd.load() == 0 && enabled(ID_ACTIONPRINTTO); }, "the print job");
    EXPECT_TRUE(enabled(ID_ACTIONPRINT));
    EXPECT_TRUE(enabled(ID_ACTIONEXIT));
    EXPECT_TRUE(enabled(ID_ACTIONPDF));
  }

  static void click(HWND dlg, ULONG id) { WinSendDlgItemMsg(dlg, id, BM_CLICK, nullptr, nullptr); }
  // Presses a push button, and returns when the dialog has handled it (a refusal
  // leaves the dialog shown).
  static void press(HWND dlg, USHORT id) {
    WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  }
  static void press_print(HWND dlg) { press(dlg, DID_OK); }
};

TEST_F(PrintToTest, OffersThePrintersWithTheCommandLinesQueueChosenAndPrintsTheChosenPages) {
  start({"pelorin", "+raw2", "Quarterly"});
  write_report(kReport);
  end_report();
  EXPECT_FALSE(enabled(ID_ACTIONPRINTTO));  // until the report is complete
  wait_until([this] { return enabled(ID_ACTIONPRINTTO); }, "the report");

  std::vector<std::string> offered;
  LONG selected = -1;
  std::string current;
  print_to([&](HWND dlg) {
    offered = printers(dlg);
    selected = LONGFROMMR(WinSendDlgItemMsg(dlg, ID_PTQUEUELIST, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
    current = text_of(dlg, ID_PTCURRENT);
    EXPECT_TRUE(WinQueryButtonCheckstate(dlg, ID_PTQUEUE));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, ID_PTQUEUELIST));  // where the choice is
    EXPECT_TRUE(WinQueryButtonCheckstate(dlg, ID_PTALL));
    EXPECT_TRUE(WinQueryButtonCheckstate(dlg, ID_PTSETUP));
    EXPECT_EQ(text_of(dlg, ID_PTCOPIES), "1");
    WinSetDlgItemText(dlg, ID_PTRANGETEXT, "2-3");  // typing chooses Range too
    EXPECT_TRUE(WinQueryButtonCheckstate(dlg, ID_PTRANGE));
    press_print(dlg);
  });
  ASSERT_GE(offered.size(), 2u);
  EXPECT_NE(std::find(offered.begin(), offered.end(), std::string(kDefaultQueue) + "  (default)"), offered.end());
  ASSERT_GE(selected, 0);
  EXPECT_EQ(offered[static_cast<size_t>(selected)], kOtherQueue);
  EXPECT_EQ(current, "Current pa~ge (1)");
  EXPECT_EQ(private_cups::printed_bytes(kOtherQueue), kSetup + kPage2 + kPage3);
  ASSERT_EQ(pm::recorded_message_boxes().size(), 1u);
  EXPECT_EQ(pm::recorded_message_boxes()[0].id, ULONG(ID_MSG_PRINTED));
}

TEST_F(PrintToTest, ChoicesGoWhereAndAsTheUserSaid) {
  start({"pelorin", "+raw2", "Quarterly"});
  write_report(kReport);
  end_report();
  wait_until([this] { return enabled(ID_ACTIONPRINTTO); }, "the report");
  const std::string file = scratch.file("pages.prn");

  // The list's cursor on page 3: the current page.
  goto_item(7);
  print_to([&](HWND dlg) {
    EXPECT_EQ(text_of(dlg, ID_PTCURRENT), "Current pa~ge (3)");
    WinSetDlgItemText(dlg, ID_PTFILETEXT, file.c_str());
    click(dlg, ID_PTCURRENT);
    WinSetDlgItemText(dlg, ID_PTCOPIES, "2");
    click(dlg, ID_PTSETUP);
    press_print(dlg);
  });
  EXPECT_EQ(read_file(file), kPage3 + kPage3);

  // The default printer chosen from the list; every page is Print's bytes.
  print_to([&](HWND dlg) {
    const auto offered = printers(dlg);
    const auto at = std::find(offered.begin(), offered.end(), std::string(kDefaultQueue) + "  (default)");
    WinSendDlgItemMsg(dlg, ID_PTQUEUELIST, LM_SELECTITEM, MPFROMLONG(at - offered.begin()), MPFROMLONG(TRUE));
    press_print(dlg);
  });
  EXPECT_EQ(private_cups::printed_bytes(kDefaultQueue), kPage1 + kPage2 + kPage3 + kPage4);

}

// A queue typed by hand goes through as typed, by name or by address, to another
// scheduler; typing it chooses it over the file field that the command line filled.
TEST_F(PrintToTest, ATypedQueueGetsTheReportByNameAndByAddress) {
  private_cups::OwnScheduler remote({}, PrivateScheduler::Listen::AlsoLoopbackTcp);
  ASSERT_TRUE(remote.started());
  start({"pelorin", "Quarterly"});
  write_report(kReport);
  end_report();
  wait_until([this] { return enabled(ID_ACTIONPRINTTO); }, "the report");
  const size_t local_jobs = private_cups::all_jobs().size();
  for (const std::string &typed : {std::string(kOtherQueue) + "@" + remote.tcp_address(),
                                   "ipp://" + remote.tcp_address() + "/printers/" + kOtherQueue}) {
    SCOPED_TRACE(typed);
    write_file(remote.output_file(kOtherQueue), "what an earlier job left");
    print_to([&](HWND dlg) {
      EXPECT_EQ(text_of(dlg, ID_PTFILETEXT), "PRN");
      // The chosen field has the focus and its text selected, so typing replaces it.
      const HWND file = WinWindowFromID(dlg, ID_PTFILETEXT);
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), file);
      EXPECT_EQ(WinSendMsg(file, EM_QUERYSEL, nullptr, nullptr), MRFROM2SHORT(0, 3));
      WinSetDlgItemText(dlg, ID_PTREMOTETEXT, typed.c_str());
      EXPECT_TRUE(WinQueryButtonCheckstate(dlg, ID_PTREMOTE));
      press_print(dlg);
    });
    EXPECT_EQ(remote.printed_bytes(kOtherQueue), kPage1 + kPage2 + kPage3 + kPage4);
    ASSERT_EQ(pm::recorded_message_boxes().size(), 1u);
    EXPECT_EQ(pm::recorded_message_boxes()[0].id, ULONG(ID_MSG_PRINTED));
  }
  EXPECT_EQ(private_cups::all_jobs().size(), local_jobs);
}

// What cannot be printed is said in the dialog, which stays; Cancel prints nothing.
TEST_F(PrintToTest, RefusesWhatCannotBePrintedAndCancelPrintsNothing) {
  start({"pelorin", "+raw2", "Quarterly"});
  write_report(kReport);
  end_report();
  wait_until([this] { return enabled(ID_ACTIONPRINTTO); }, "the report");
  const size_t jobs_before = private_cups::all_jobs().size();
  struct Refusal {
    ULONG field;
    const char *text;
    const char *note;
  } refusals[] = {
      {ID_PTRANGETEXT, "9", "There is no page 9: the report has 4."},
      {ID_PTRANGETEXT, "3-2", "A range goes from the lower page to the higher: 2-3, not 3-2."},
      {ID_PTRANGETEXT, "two", "Type pages such as 1-3,7: numbers and ranges, with commas between."},
      {ID_PTCOPIES, "0", "Type a number of copies from 1 to 999."},
      {ID_PTFILETEXT, "", "Type a file name, or choose one with Browse."},
  };
  for (const Refusal &r : refusals) {
    print_to([&](HWND dlg) {
      WinSetDlgItemText(dlg, r.field, r.text);
      if (r.field == ID_PTFILETEXT) click(dlg, ID_PTFILE);
      press_print(dlg);
      EXPECT_EQ(text_of(dlg, ID_PTNOTE), r.note) << r.text;
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, r.field)) << r.text;
      press(dlg, DID_CANCEL);
    });
  }
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before);
}

}  // namespace
