// Demo of the report intake on the headless window system, until the viewer's window
// shows it: the report reader reads standard input into a report list, then the list's
// items are printed with escape markers and separators made visible. Report bytes
// are code page 437 and are written as they are (scripts/demo converts them for the
// terminal).
#include <cstdio>
#include <string>

#include "intake_window.h"

namespace {

constexpr LONG kShown = 100;  // bytes of a long item that are shown

std::string item_text(HWND list, LONG i) {
  const LONG len = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(i), nullptr));
  std::string text(len + 1, '\0');
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2LONG(i, len + 1), text.data());
  text.resize(len);
  return text;
}

// The text with each escape marker as [ESC], cut to kShown bytes.
std::string visible(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < static_cast<size_t>(kShown); ++i) {
    if (text[i] == '\xFF') {
      out += "[ESC]";
    } else {
      out += text[i];
    }
  }
  if (text.size() > static_cast<size_t>(kShown)) out += " ... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

int main() {
  HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "Client", WinDefWindowProc, 0, 0);
  const IntakeWindow w = make_intake_window("Client");
  start_reader(w.client);
  serve_until_reader_ends(hab);

  std::printf("The report list, as the report reader filled it from standard input.\n"
              "[ESC] marks where an escape sequence was taken out of the line and kept for printing.\n\n");
  const LONG n = LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  for (LONG i = 0; i < n; ++i) {
    const std::string text = item_text(w.list, i);
    switch (LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMHANDLE, MPFROMLONG(i), nullptr))) {
      case ITEM_SEPARATOR:
        std::printf("%4ld  ---- page break: separator line of %zu bytes ----\n", static_cast<long>(i + 1), text.size());
        break;
      case ITEM_CONTINUED:
        std::printf("%4ld  %s  [continued in the next item]\n", static_cast<long>(i + 1), visible(text).c_str());
        break;
      default:
        std::printf("%4ld  %s\n", static_cast<long>(i + 1), visible(text).c_str());
        break;
    }
  }
  std::printf("\n%ld items; Print is %s.\n", static_cast<long>(n),
              menu_item_enabled(w.menu, ID_ACTIONPRINT) ? "enabled: the report is complete" : "still disabled");
  WinDestroyWindow(w.frame);
  WinDestroyMsgQueue(WinQueryQueueHandle(hab));
  WinTerminate(hab);
  return 0;
}
