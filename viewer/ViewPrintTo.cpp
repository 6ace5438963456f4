// Module ViewPrintTo; see ViewPrintTo.h. The dialog's state lives here while it is
// shown, on the main thread.
#include "ViewPrintTo.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "ViewFill.h"
#include "ViewPages.h"
#include "ViewStatus.h"
#include "dos/dosstream.h"
#include "pm/pmstddlg.h"
#include "spl/pmspl.h"
#include "viewer/Pelorin.h"

namespace {

// The choices of the two radio groups, in template order.
enum { DEST_PRINTER, DEST_TYPED, DEST_FILE };
enum { PAGES_ALL, PAGES_CURRENT, PAGES_LISTED };

std::atomic<HWND> shown_dialog{0};
std::vector<std::string> queue_names;  // the printer list's items, in order
LONG page_count = 0, current_page = 1;
bool filling = false;  // the dialog is setting its own controls: changes are not the user's

// What the user chose, once the dialog has been dismissed with Print.
int chosen_queue = 0;
std::string chosen_dest;
PrintChoice chosen;

std::string item_text(HWND dlg, ULONG id) {
  char text[CCHMAXPATH] = {};
  WinQueryDlgItemText(dlg, id, sizeof text, text);
  std::string s = text;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t lead = 0;
  while (lead < s.size() && std::isspace(static_cast<unsigned char>(s[lead]))) ++lead;
  return s.substr(lead);
}

void choose(HWND dlg, ULONG radio) {
  if (!WinQueryButtonCheckstate(dlg, radio)) WinSendDlgItemMsg(dlg, radio, BM_CLICK, nullptr, nullptr);
}

LONG checked_index(HWND dlg, ULONG first_radio) {
  return LONGFROMMR(WinSendDlgItemMsg(dlg, first_radio, BM_QUERYCHECKINDEX, nullptr, nullptr));
}

// The scheduler's queues into the printer list, the default one marked; false, with
// the reason in the note, when there are none.
bool fill_queues(HWND dlg) {
  queue_names.clear();
  ULONG returned = 0, total = 0, needed = 0;
  SPLERR rc = SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr);
  std::unique_ptr<PRQINFO3[]> records;
  // A queue added between the two calls needs a larger buffer: ask once more.
  for (int attempt = 0; attempt < 2 && rc == NERR_BufTooSmall; ++attempt) {
    records.reset(new PRQINFO3[needed / sizeof(PRQINFO3) + 1]);
    rc = SplEnumQueue(nullptr, 3, records.get(), needed, &returned, &total, &needed, nullptr);
  }
  if (rc != 0 || returned == 0) {
    char why[256] = {};
    SplQueryLastError(why, sizeof why);
    const std::string note = rc == 0 ? "The scheduler has no printers." : std::string("No printers: ") + why;
    WinSetDlgItemText(dlg, ID_PTNOTE, note.c_str());
    return false;
  }
  char default_name[256] = {};
  if (SplQueryDefaultQueue(default_name, sizeof default_name) != 0) default_name[0] = '\0';
  for (ULONG i = 0; i < returned; ++i) {
    queue_names.push_back(records[i].pszName);
    std::string shown = queue_names.back();
    if (shown == default_name) shown += "  (default)";
    // The description, where the queue has one besides its name.
    if (*records[i].pszComment && queue_names.back() != records[i].pszComment)
      shown += std::string("  \xE2\x80\x93 ") + records[i].pszComment;
    WinSendDlgItemMsg(dlg, ID_PTQUEUELIST, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(shown.c_str()));
  }
  return true;
}

// The command line's destination, chosen: its printer in the list, else typed in.
void preselect_destination(HWND dlg) {
  if (qflag == 1) {
    for (size_t i = 0; i < queue_names.size(); ++i) {
      if (queue_names[i] != outdev) continue;
      WinSendDlgItemMsg(dlg, ID_PTQUEUELIST, LM_SELECTITEM, MPFROMLONG(static_cast<LONG>(i)), MPFROMLONG(TRUE));
      WinSendDlgItemMsg(dlg, ID_PTQUEUELIST, LM_SETTOPINDEX, MPFROMLONG(static_cast<LONG>(i)), nullptr);
      choose(dlg, ID_PTQUEUE);
      return;
    }
    WinSetDlgItemText(dlg, ID_PTREMOTETEXT, outdev);
    choose(dlg, ID_PTREMOTE);
    return;
  }
  WinSetDlgItemText(dlg, ID_PTFILETEXT, outdev);
  choose(dlg, ID_PTFILE);
}

void init_dialog(HWND dlg) {
  filling = true;
  WinSendDlgItemMsg(dlg, ID_PTREMOTETEXT, EM_SETTEXTLIMIT, MPFROMSHORT(255), nullptr);
  WinSendDlgItemMsg(dlg, ID_PTFILETEXT, EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1), nullptr);
  WinSendDlgItemMsg(dlg, ID_PTRANGETEXT, EM_SETTEXTLIMIT, MPFROMSHORT(64), nullptr);
  WinSendDlgItemMsg(dlg, ID_PTCOPIES, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
  // Queue names and descriptions are UTF-8.
  WinSendDlgItemMsg(dlg, ID_PTQUEUELIST, LM_SETCODEPAGE, MPFROMLONG(1208), nullptr);
  const bool have_queues = fill_queues(dlg);
  if (!have_queues) {
    WinEnableControl(dlg, ID_PTQUEUE, FALSE);
    WinEnableControl(dlg, ID_PTQUEUELIST, FALSE);
  }
  preselect_destination(dlg);
  const std::string current = "Current pa~ge (" + status_grouped(current_page) + ")";
  WinSetDlgItemText(dlg, ID_PTCURRENT, current.c_str());
  choose(dlg, ID_PTALL);
  WinSetDlgItemText(dlg, ID_PTCOPIES, "1");
  (void)WinCheckButton(dlg, ID_PTSETUP, 1);
  filling = false;
}

void refuse(HWND dlg, const std::string &why, ULONG field) {
  WinSetDlgItemText(dlg, ID_PTNOTE, why.c_str());
  HWND hwnd = WinWindowFromID(dlg, field);
  WinSetFocus(HWND_DESKTOP, hwnd);
  WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
}

// Reads the dialog's choice into chosen_*; false, with the reason shown, when it
// cannot be printed.
bool read_choice(HWND dlg) {
  switch (checked_index(dlg, ID_PTQUEUE)) {
    case DEST_PRINTER: {
      const LONG i = LONGFROMMR(WinSendDlgItemMsg(dlg, ID_PTQUEUELIST, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
      if (i < 0 || static_cast<size_t>(i) >= queue_names.size()) {
        refuse(dlg, "Choose a printer from the list.", ID_PTQUEUELIST);
        return false;
      }
      chosen_queue = 1;
      chosen_dest = queue_names[static_cast<size_t>(i)];
      break;
    }
    case DEST_TYPED:
      chosen_queue = 1;
      chosen_dest = item_text(dlg, ID_PTREMOTETEXT);
      if (chosen_dest.empty()) {
        refuse(dlg, "Type a queue, such as laser@printhost.", ID_PTREMOTETEXT);
        return false;
      }
      break;
    default:
      chosen_queue = 0;
      chosen_dest = item_text(dlg, ID_PTFILETEXT);
      if (chosen_dest.empty()) {
        refuse(dlg, "Type a file name, or choose one with Browse.", ID_PTFILETEXT);
        return false;
      }
      break;
  }
  chosen = PrintChoice{};
  chosen.page_count = page_count;
  switch (checked_index(dlg, ID_PTALL)) {
    case PAGES_CURRENT:
      chosen.ranges = {{current_page, current_page}};
      break;
    case PAGES_LISTED: {
      std::string why;
      if (!pages_parse(item_text(dlg, ID_PTRANGETEXT), page_count, chosen.ranges, why)) {
        refuse(dlg, why, ID_PTRANGETEXT);
        return false;
      }
      break;
    }
    default:
      break;
  }
  std::string why;
  if (!copies_parse(item_text(dlg, ID_PTCOPIES), chosen.copies, why)) {
    refuse(dlg, why, ID_PTCOPIES);
    return false;
  }
  chosen.setup_first = WinQueryButtonCheckstate(dlg, ID_PTSETUP) != 0;
  return true;
}

// The file dialog, starting from the file typed in, or from the report's title.
void browse(HWND dlg) {
  FILEDLG fd{};
  fd.cbSize = sizeof fd;
  fd.fl = FDS_SAVEAS_DIALOG | FDS_CENTER;
  fd.pszTitle = const_cast<PSZ>("Print to File");
  fd.pszOKButton = const_cast<PSZ>("Choose");
  std::string proposed = item_text(dlg, ID_PTFILETEXT);
  if (proposed.empty() || DosDeviceOf(proposed.c_str()) != DOSDEV_FILE) {
    std::string t = title;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    for (char &c : t)
      if (c == '/') c = '_';
    proposed = (t.empty() ? "report" : t) + ".prn";
  }
  proposed.copy(fd.szFullFile, sizeof fd.szFullFile - 1);
  WinFileDlg(HWND_DESKTOP, dlg, &fd);
  if (fd.lReturn == DID_OK) WinSetDlgItemText(dlg, ID_PTFILETEXT, fd.szFullFile);
  else if (fd.lReturn == DID_ERROR) WinSetDlgItemText(dlg, ID_PTNOTE, "The file dialog could not be shown.");
}

void show_help() {
  if (hwndHelp) WinSendMsg(hwndHelp, HM_DISPLAY_HELP, MPFROMSHORT(ID_PRINTTO), MPFROMSHORT(HM_RESOURCEID));
}

// The field that goes with a radio button: the user clicks the button to type there.
ULONG field_of(USHORT radio) {
  switch (radio) {
    case ID_PTQUEUE: return ID_PTQUEUELIST;
    case ID_PTREMOTE: return ID_PTREMOTETEXT;
    case ID_PTFILE: return ID_PTFILETEXT;
    case ID_PTRANGE: return ID_PTRANGETEXT;
    default: return 0;
  }
}

// The focus starts in the field of the chosen destination, its text selected so that
// typing replaces it.
void focus_destination(HWND dlg) {
  static const USHORT kDestinations[] = {ID_PTQUEUE, ID_PTREMOTE, ID_PTFILE};
  const LONG i = checked_index(dlg, ID_PTQUEUE);
  if (i < 0 || i >= 3) return;
  const HWND field = WinWindowFromID(dlg, field_of(kDestinations[i]));
  WinSetFocus(HWND_DESKTOP, field);
  if (kDestinations[i] != ID_PTQUEUE) WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
}

// Typing into a field, or choosing a printer, chooses its radio button too; choosing
// a radio button takes the focus to its field.
void control_changed(HWND dlg, USHORT id, USHORT code) {
  if (filling) return;
  if (code == BN_CLICKED && field_of(id)) {
    HWND field = WinWindowFromID(dlg, field_of(id));
    if (WinQueryFocus(HWND_DESKTOP) != field) WinSetFocus(HWND_DESKTOP, field);
  }
  // Notification codes mean different things for each kind of control.
  const bool is_list = id == ID_PTQUEUELIST;
  const bool is_entry = id == ID_PTREMOTETEXT || id == ID_PTFILETEXT || id == ID_PTRANGETEXT || id == ID_PTCOPIES;
  const bool changed = is_list ? code == LN_SELECT : is_entry ? code == EN_CHANGE : code == BN_CLICKED;
  if (!changed) {
    // A double click on a printer prints to it.
    if (is_list && code == LN_ENTER) WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return;
  }
  ULONG radio = 0;
  if (id == ID_PTQUEUELIST) radio = ID_PTQUEUE;
  else if (id == ID_PTREMOTETEXT) radio = ID_PTREMOTE;
  else if (id == ID_PTFILETEXT) radio = ID_PTFILE;
  else if (id == ID_PTRANGETEXT) radio = ID_PTRANGE;
  if (radio) choose(dlg, radio);
  WinSetDlgItemText(dlg, ID_PTNOTE, "");
}

MRESULT EXPENTRY printto_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      init_dialog(hwnd);
      shown_dialog = hwnd;
      focus_destination(hwnd);
      return MRFROMLONG(TRUE);
    case WM_CONTROL:
      control_changed(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return nullptr;
    case WM_HELP:
      show_help();
      return nullptr;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_PTBROWSE:
          browse(hwnd);
          return nullptr;
        case ID_PTHELP:
          show_help();
          return nullptr;
        case DID_OK:
          if (!read_choice(hwnd)) return nullptr;
          break;
        default:
          break;
      }
      break;
    case WM_DESTROY:
      shown_dialog = 0;
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void printto_ask(PGPFPARMS pGpfParms) {
  const HWND list = WinWindowFromID(pGpfParms->hwnd, ID_REPORTLIST);
  page_count = status_page_count();
  const LONG cursor = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_CURSOR), nullptr));
  current_page = std::min(status_page_of(cursor < 0 ? 0 : cursor), page_count);
  const ULONG result =
      WinDlgBox(HWND_DESKTOP, GpfGetHwndFrame(pGpfParms->hwnd), printto_dialog_proc, hmodPelorin, ID_PRINTTO, nullptr);
  WinSetFocus(HWND_DESKTOP, list);
  if (result == DID_OK) view_print_to(pGpfParms, chosen_queue, chosen_dest, chosen);
  else gray_job_commands(pGpfParms->hwnd, FALSE);
}

HWND printto_dialog() { return shown_dialog.load(); }
