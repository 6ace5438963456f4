// The command line into the print destination and the window title: the title bar,
// and the task-list entry that a title gets, over a table of argument vectors.
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/view_param.h"
#include "dos/internal/argblock.h"
#include "pmtest.h"
#include "viewer/Pelorin.h"
#include "viewer/ViewFill.h"

namespace {

struct TitleCase {
  const char *name;
  std::vector<std::string> args;  // after the program name
  std::string outdev;
  int qflag;
  std::string title;
  bool shown;  // the title goes to the title bar and a task-list entry
};

std::string words(std::initializer_list<std::string> list) {
  std::string all;
  for (const std::string &w : list) all += w + " ";
  return all;
}

std::vector<TitleCase> title_cases() {
  const std::string a100(100, 'a'), b100(100, 'b'), c100(100, 'c'), d100(100, 'd'), e100(100, 'e'), f100(100, 'f');
  const std::string w70(70, 'w'), x510(510, 'x'), x511(511, 'x');
  return {
      {"no arguments", {}, "PRN", 0, "", false},
      {"queue and two words", {"+LPT1Q", "Weekly", "report"}, "LPT1Q", 1, "Weekly report ", true},
      {"file", {"-C:\\OUT.TXT"}, "C:\\OUT.TXT", 0, "", false},
      {"the last destination wins", {"/LPT2", "@Q1", "Sales"}, "Q1", 1, "Sales ", true},
      {"lone dash: empty name", {"Sales", "-", "March"}, "", 0, "Sales March ", true},
      {"empty first word", {"", "Weekly"}, "PRN", 0, " Weekly ", false},
      {"long title: task list cut", {w70}, "PRN", 0, w70 + " ", true},
      {"long destination cut", {"-" + std::string(300, 'd')}, std::string(259, 'd'), 0, "", false},
      {"long queue cut", {"@" + std::string(300, 'q')}, std::string(259, 'q'), 1, "", false},
      {"title words cut", {a100, b100, c100, d100, e100, f100}, "PRN", 0,
       words({a100, b100, c100, d100, e100, f100}).substr(0, 511), true},
      {"title fills the buffer", {x510}, "PRN", 0, x510 + " ", true},
      {"space cut off", {x511, "more"}, "PRN", 0, x511, true},
      // After a lone "--" (the launcher puts one before the title) every argument is
      // a title word, a second "--" too; "--" within a word is a destination as ever.
      {"title words after --", {"+raw1", "--", "Weekly", "-draft", "/etc/passwd", "+q", "@q", "--"}, "raw1", 1,
       "Weekly -draft /etc/passwd +q @q -- ", true},
      {"-- alone", {"--"}, "PRN", 0, "", false},
      {"-- first", {"--", "-x"}, "PRN", 0, "-x ", true},
      {"--x is a destination", {"--x", "Sales"}, "-x", 0, "Sales ", true},
  };
}

class Titles : public PmTest {
 protected:
  std::vector<SWENTRY> switch_list() {
    const ULONG n = WinQuerySwitchList(hab, nullptr, 0);
    std::vector<char> buf(sizeof(SWBLOCK) + n * sizeof(SWENTRY));
    auto *block = reinterpret_cast<SWBLOCK *>(buf.data());
    WinQuerySwitchList(hab, block, static_cast<ULONG>(buf.size()));
    return {block->aswentry, block->aswentry + std::min(n, block->cswentry)};
  }
  std::string frame_text(HWND frame) {
    char buf[600] = {};
    WinQueryWindowText(frame, sizeof buf, buf);
    return buf;
  }
  // Runs view_title for the window client with args as the command line (the
  // program name first).
  void run_view_title(HWND client, std::vector<std::string> args) {
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Argc = static_cast<LONG>(args.size());
    Argv = argv.data();
    GPFPARMS parms = {};
    parms.hwnd = client;
    view_title(&parms);
    Argc = 0;
    Argv = nullptr;
  }
};

// A title is shown as the locale's UTF-8 text: where the task list's 63 bytes end
// inside a character, the whole character is left out.
TEST_F(Titles, CutsNeverSplitAUtf8Character) {
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Report Preview", 0, 0, 0, 600, 400, 0, HWND_TOP,
                               ID_MAINWINDOW, nullptr, nullptr);
  HWND client = make_window(frame, FID_CLIENT, frame);
  const std::string word = std::string(62, 'w') + "\xC3\xA9t\xC3\xA9";  // the first é spans bytes 63 and 64
  run_view_title(client, {"pelorin", word});
  EXPECT_EQ(frame_text(frame), word + " ");
  bool found = false;
  for (const SWENTRY &e : switch_list())
    if (e.swctl.hwnd == frame) {
      found = true;
      EXPECT_EQ(std::string(e.swctl.szSwtitle), std::string(62, 'w'));
      WinRemoveSwitchEntry(e.hswitch);
    }
  EXPECT_TRUE(found);
  WinDestroyWindow(frame);
}

TEST_F(Titles, CommandLineGivesDestinationTitleBarAndTaskListEntry) {
  for (const TitleCase &c : title_cases()) {
    SCOPED_TRACE(c.name);
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Report Preview", 0, 0, 0, 600, 400, 0, HWND_TOP,
                                 ID_MAINWINDOW, nullptr, nullptr);
    HWND client = make_window(frame, FID_CLIENT, frame);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "pelorin");
    const std::vector<SWENTRY> before = switch_list();

    run_view_title(client, args);

    EXPECT_EQ(std::string(outdev), c.outdev);
    EXPECT_EQ(qflag, c.qflag);
    EXPECT_EQ(std::string(title), c.title);
    EXPECT_EQ(frame_text(frame), c.shown ? c.title : "Report Preview");
    std::vector<SWENTRY> after = switch_list();
    ASSERT_EQ(after.size(), before.size() + (c.shown ? 1 : 0));
    const auto it = std::find_if(after.begin(), after.end(), [&](const SWENTRY &e) { return e.swctl.hwnd == frame; });
    EXPECT_EQ(it != after.end(), c.shown);
    if (c.shown && it != after.end()) {
      const SWENTRY &entry = *it;
      EXPECT_EQ(entry.swctl.hwnd, frame);
      EXPECT_EQ(entry.swctl.hwndIcon, 0u);
      EXPECT_EQ(entry.swctl.idProcess, static_cast<PID>(getpid()));
      EXPECT_EQ(entry.swctl.uchVisibility, ULONG(SWL_VISIBLE));
      EXPECT_EQ(entry.swctl.fbJump, ULONG(SWL_JUMPABLE));
      EXPECT_EQ(std::string(entry.swctl.szSwtitle), c.title.substr(0, 63));
      WinRemoveSwitchEntry(entry.hswitch);
    }
    WinDestroyWindow(frame);
  }
}

// What the launcher passes reaches the viewer's title whole: a title word that starts
// like a destination stays a title word, and the caller's destination stands.
TEST_F(Titles, LauncherTitleWordsNeverBecomeADestination) {
  struct Destination {
    const char *device;
    std::string outdev;
    int qflag;
  };
  const Destination destinations[] = {{"+raw1", "raw1", 1}, {"LPT1", "LPT1", 0}, {nullptr, "PRN", 0}};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Report Preview", 0, 0, 0, 600, 400, 0, HWND_TOP,
                               ID_MAINWINDOW, nullptr, nullptr);
  HWND client = make_window(frame, FID_CLIENT, frame);
  for (const Destination &d : destinations) {
    for (const char *prefix : {"+", "@", "-", "/", "--", "-- "}) {
      const std::string words = std::string("Weekly report ") + prefix + "draft";
      SCOPED_TRACE(std::string(d.device ? d.device : "(none)") + " / " + words);
      std::vector<char> block = view_make_param("Pelorin.Exe", d.device, words.c_str());
      run_view_title(client, dos::split_arg_block(block.data(), "pelorin"));
      EXPECT_EQ(std::string(outdev), d.outdev);
      EXPECT_EQ(qflag, d.qflag);
      std::istringstream split(words);
      std::string expected_title;
      for (std::string w; split >> w;) expected_title += w + " ";
      EXPECT_EQ(std::string(title), expected_title);
    }
  }
  WinDestroyWindow(frame);
}

}  // namespace
