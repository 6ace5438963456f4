// The viewer's resources, compiled into the program: the main window's template,
// menu, accelerator table and icon, the numbered messages, and the help tables.
#include "pm/pmres.h"
#include "viewer/Pelorin.h"

namespace {

#include "PelorinIcon.inc"  // kPelorinIcon: the PNG bytes of viewer/PelorinIcon.png

// ---- window template 10004 (dialog units) ----------------------------------------
const PMRESPRESPARAM kClientPresParams[] = {
    {PP_BACKGROUNDCOLORINDEX, SYSCLR_APPWORKSPACE, nullptr},
};

// Dark blue on white; selected lines (to copy, or found) white on dark blue.
const PMRESPRESPARAM kReportListPresParams[] = {
    {PP_FONTNAMESIZE, 0, "8.Courier"},
    {PP_BACKGROUNDCOLORINDEX, CLR_WHITE, nullptr},
    {PP_FOREGROUNDCOLORINDEX, CLR_DARKBLUE, nullptr},
    {PP_HILITEBACKGROUNDCOLORINDEX, CLR_DARKBLUE, nullptr},
    {PP_HILITEFOREGROUNDCOLORINDEX, CLR_WHITE, nullptr},
};

// The frame comes first and carries the window's title, styles and frame flags; the status line,
// the client and the report list box follow it, and the list box takes the five colours and the
// font defined above.
const DLGTITEM kMainWindowItems[] = {
    {-1, WC_FRAME, ID_MAINWINDOW, "Report Preview",
     WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | WS_SYNCPAINT | FS_SIZEBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON, 5, 6, 372, 196, nullptr, 0},
    // A frame control under the client, the frame's whole width; before the client,
    // so that the client is laid out above it.
    {0, WC_STATIC, ID_STATUSLINE, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 0, 0, 0, 372, 10, nullptr, 0},
    {0, "MainWindow", FID_CLIENT, "", WS_VISIBLE, 0, 0, 0, 0, 0, kClientPresParams, 1},
    {2, WC_LISTBOX, ID_REPORTLIST, "",
     WS_VISIBLE | WS_GROUP | WS_TABSTOP | LS_NOADJUSTPOS | LS_HORZSCROLL | LS_EXTENDEDSEL, 0, 0, 0, 368, 174,
     kReportListPresParams, 5},
};
// The count 4 is written by hand and must match the items of kMainWindowItems; an item added there
// without raising it would not be part of the template.
const DLGTEMPLATE kMainWindowTemplate = {4, kMainWindowItems};

// ---- the find bar: a dialog that stands in the main window's frame ----------------
const DLGTITEM kFindBarItems[] = {
    {-1, WC_FRAME, ID_FINDBAR, "", 0, 0, 0, 0, 372, 14, nullptr, 0},
    {0, WC_STATIC, 0xFFFF, "Find:", WS_VISIBLE | SS_TEXT | DT_RIGHT | DT_VCENTER, 0, 2, 2, 24, 10, nullptr, 0},
    {0, WC_ENTRYFIELD, ID_FINDTEXT, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 0, 28, 2, 110, 10, nullptr,
     0},
    {0, WC_BUTTON, ID_FINDNEXT, "~Next", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 0, 142, 1, 36, 12,
     nullptr, 0},
    {0, WC_BUTTON, ID_FINDPREV, "P~revious", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 180, 1, 40, 12, nullptr, 0},
    {0, WC_BUTTON, ID_FINDCASE, "~Match case", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 224, 2, 70, 10, nullptr,
     0},
    {0, WC_STATIC, ID_FINDNOTE, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 0, 296, 2, 160, 10, nullptr, 0},
};
// The find bar's frame has no WS_VISIBLE, unlike the main window's, so it is created hidden. The
// count 7 is kept by hand: the frame, the "Find:" label, the text field, Next, Previous, Match
// case and the note.
const DLGTEMPLATE kFindBar = {7, kFindBarItems};

// ---- the "Go to" dialog ------------------------------------------------------------
const DLGTITEM kGotoItems[] = {
    {-1, WC_FRAME, ID_GOTO, "Go to", WS_SAVEBITS | FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU, 60, 80, 200, 62, nullptr,
     0},
    {0, WC_STATIC, 0xFFFF, "Line number, or p and a page number (p 12):", WS_VISIBLE | SS_TEXT | DT_LEFT, 0, 6, 42,
     188, 10, nullptr, 0},
    {0, WC_ENTRYFIELD, ID_GOTOTEXT, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 0, 6, 30, 100, 10, nullptr, 0},
    {0, WC_STATIC, ID_GOTONOTE, "", WS_VISIBLE | SS_TEXT | DT_LEFT, 0, 6, 18, 188, 10, nullptr, 0},
    {0, WC_BUTTON, DID_OK, "~Go", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 0, 6, 3, 44, 12, nullptr, 0},
    {0, WC_BUTTON, DID_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 54, 3, 44, 12, nullptr, 0},
};
// The count 6 is kept by hand. Go carries BS_DEFAULT, so Enter in the text field presses it, and
// the note field under the text starts empty.
const DLGTEMPLATE kGoto = {6, kGotoItems};

// ---- the "Print to" dialog ---------------------------------------------------------
// Two radio groups, each control's field beside or under its button; the fields are
// not groups of their own, so that the arrows stay within the radio group.
const DLGTITEM kPrintToItems[] = {
    {-1, WC_FRAME, ID_PRINTTO, "Print to", WS_SAVEBITS | FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU, 40, 20, 250, 212,
     nullptr, 0},
    {0, WC_STATIC, 0xFFFF, "Where to:", WS_VISIBLE | SS_TEXT | DT_LEFT, 0, 6, 198, 100, 10, nullptr, 0},
    {0, WC_BUTTON, ID_PTQUEUE, "~Printer:", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 10, 186, 120, 10,
     nullptr, 0},
    {0, WC_LISTBOX, ID_PTQUEUELIST, "", WS_VISIBLE | WS_TABSTOP | LS_NOADJUSTPOS, 0, 22, 134, 220, 52, nullptr, 0},
    {0, WC_BUTTON, ID_PTREMOTE, "~Queue on another scheduler (queue@host):", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 10,
     120, 220, 10, nullptr, 0},
    {0, WC_ENTRYFIELD, ID_PTREMOTETEXT, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 0, 22, 108, 220, 10,
     nullptr, 0},
    {0, WC_BUTTON, ID_PTFILE, "~File or device:", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 10, 94, 220, 10, nullptr, 0},
    {0, WC_ENTRYFIELD, ID_PTFILETEXT, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 0, 22, 82, 170, 10,
     nullptr, 0},
    {0, WC_BUTTON, ID_PTBROWSE, "~Browse\xE2\x80\xA6", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 196, 81, 46, 12,
     nullptr, 0},
    {0, WC_STATIC, 0xFFFF, "Pages:", WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT, 0, 6, 66, 100, 10, nullptr, 0},
    {0, WC_BUTTON, ID_PTALL, "~All", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 10, 54, 40, 10,
     nullptr, 0},
    {0, WC_BUTTON, ID_PTCURRENT, "Current pa~ge", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 54, 54, 100, 10, nullptr, 0},
    {0, WC_BUTTON, ID_PTRANGE, "~Range:", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 10, 42, 44, 10, nullptr, 0},
    {0, WC_ENTRYFIELD, ID_PTRANGETEXT, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 0, 56, 42, 80, 10, nullptr, 0},
    {0, WC_STATIC, 0xFFFF, "such as 1-3,7", WS_VISIBLE | SS_TEXT | DT_LEFT, 0, 142, 42, 100, 10, nullptr, 0},
    {0, WC_STATIC, 0xFFFF, "Copies:", WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT, 0, 6, 28, 32, 10, nullptr, 0},
    {0, WC_ENTRYFIELD, ID_PTCOPIES, "1", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 0, 40, 28, 24, 10, nullptr, 0},
    {0, WC_BUTTON, ID_PTSETUP, "~Send the report's setup first", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 76,
     28, 166, 10, nullptr, 0},
    {0, WC_STATIC, ID_PTNOTE, "", WS_VISIBLE | SS_TEXT | DT_LEFT, 0, 6, 16, 240, 8, nullptr, 0},
    {0, WC_BUTTON, DID_OK, "Print", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 0, 6, 2, 48, 12,
     nullptr, 0},
    {0, WC_BUTTON, DID_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 58, 2, 48, 12, nullptr, 0},
    {0, WC_BUTTON, ID_PTHELP, "Help", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 110, 2, 48, 12, nullptr, 0},
};
// The count comes from sizeof, so items can be added or removed here without touching it. In each
// radio group only the first button has WS_TABSTOP, so Tab enters the group through that button
// and moves on through the fields, while the arrows move among the group's buttons. Each WS_GROUP
// item ("Pages:", All, "Copies:", Print) starts a new group.
const DLGTEMPLATE kPrintTo = {sizeof kPrintToItems / sizeof kPrintToItems[0], kPrintToItems};

// ---- menu, accelerator table and icon 10004 --------------------------------------
const MENUTITEM kEditItems[] = {
    {ID_ACTIONFIND, "~Find\xE2\x80\xA6\tCtrl+F", MIS_TEXT, 0, nullptr},
    {ID_ACTIONFINDNEXT, "Find ~next\tCtrl+G", MIS_TEXT, 0, nullptr},
    {ID_ACTIONFINDPREV, "Find ~previous\tCtrl+Shift+G", MIS_TEXT, 0, nullptr},
    {0, "", MIS_SEPARATOR, 0, nullptr},
    {ID_ACTIONCOPY, "~Copy\tCtrl+C", MIS_TEXT, 0, nullptr},
    {ID_ACTIONSELECTALL, "Select ~all\tCtrl+A", MIS_TEXT, 0, nullptr},
};
// The count 6 is kept by hand and includes the separator: three find entries, the separator, Copy
// and Select all.
const MENUTEMPLATE kEditMenu = {6, kEditItems};

// Automatic code page starts checked, matching "auto", the default of PELORIN_ENCODING in the
// usage text. The four code-page entries come last, after the third separator.
const MENUTITEM kViewItems[] = {
    {ID_ACTIONGOTO, "~Go to\xE2\x80\xA6\tCtrl+L", MIS_TEXT, 0, nullptr},
    {ID_ACTIONNEXTPAGE, "~Next page\tCtrl+PgDn", MIS_TEXT, 0, nullptr},
    {ID_ACTIONPREVPAGE, "~Previous page\tCtrl+PgUp", MIS_TEXT, 0, nullptr},
    {0, "", MIS_SEPARATOR, 0, nullptr},
    {ID_ACTIONZOOMIN, "Zoom ~in\tCtrl++", MIS_TEXT, 0, nullptr},
    {ID_ACTIONZOOMOUT, "Zoom ~out\tCtrl+-", MIS_TEXT, 0, nullptr},
    {ID_ACTIONZOOMRESET, "Nor~mal size\tCtrl+0", MIS_TEXT, 0, nullptr},
    {0, "", MIS_SEPARATOR, 0, nullptr},
    {ID_ACTIONSHOWESC, "Show ~escape sequences", MIS_TEXT, 0, nullptr},
    {0, "", MIS_SEPARATOR, 0, nullptr},
    {ID_ACTIONCPAUTO, "~Automatic code page", MIS_TEXT, MIA_CHECKED, nullptr},
    {ID_ACTIONCP437, "Code page ~437", MIS_TEXT, 0, nullptr},
    {ID_ACTIONCPUTF8, "~UTF-8", MIS_TEXT, 0, nullptr},
    {ID_ACTIONCPLATIN1, "~Latin-1", MIS_TEXT, 0, nullptr},
};
// The count 14 is kept by hand and includes the three separators.
const MENUTEMPLATE kViewMenu = {14, kViewItems};

// The two help entries: general help and keys help, the same pair that F1 reaches according to the
// usage text.
const MENUTITEM kHelpItems[] = {
    {ID_ACTIONHELP, "~General help", MIS_TEXT, 0, nullptr},
    {ID_ACTIONKEYSHELP, "~Keys help", MIS_TEXT, 0, nullptr},
};
// The count 2 is kept by hand.
const MENUTEMPLATE kHelpMenu = {2, kHelpItems};

// The submenu entries point at the three menu templates above, so those must be defined before
// this array. Every entry that is not a submenu is a command sent straight from the action bar,
// Exit included.
const MENUTITEM kActionBarItems[] = {
    {ID_ACTIONEXIT, "E~xit", MIS_TEXT, 0, nullptr},
    {ID_ACTIONPRINT, "~Print", MIS_TEXT, MIA_DISABLED, nullptr},  // until the report has been read
    {ID_ACTIONPRINTTO, "Print ~to\xE2\x80\xA6", MIS_TEXT, MIA_DISABLED, nullptr},  // as Print
    {ID_ACTIONPDF, "~Save as PDF\xE2\x80\xA6", MIS_TEXT, MIA_DISABLED, nullptr},  // as Print
    {ID_ACTIONCANCELPRINT, "~Cancel printing", MIS_TEXT, MIA_DISABLED, nullptr},  // while a job prints
    {ID_MENUEDIT, "~Edit", MIS_TEXT | MIS_SUBMENU, 0, &kEditMenu},
    {ID_MENUVIEW, "~View", MIS_TEXT | MIS_SUBMENU, 0, &kViewMenu},
    {ID_MENUHELP, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &kHelpMenu},
};
// The count comes from sizeof, as in the Print to dialog.
const MENUTEMPLATE kActionBar = {sizeof kActionBarItems / sizeof kActionBarItems[0], kActionBarItems};

// F3 is Exit, as it always was; the reading keys take Ctrl with a letter.
const ACCEL kAccelerators[] = {
    {AF_VIRTUALKEY, VK_F3, ID_ACTIONEXIT},
    {AF_CHAR | AF_CONTROL, 'f', ID_ACTIONFIND},
    {AF_CHAR | AF_CONTROL, 'g', ID_ACTIONFINDNEXT},
    {AF_CHAR | AF_CONTROL | AF_SHIFT, 'g', ID_ACTIONFINDPREV},
    {AF_CHAR | AF_CONTROL, 'c', ID_ACTIONCOPY},
    {AF_CHAR | AF_CONTROL, 'l', ID_ACTIONGOTO},
    {AF_CHAR | AF_CONTROL, 'p', ID_ACTIONPRINTTO},
    {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEDOWN, ID_ACTIONNEXTPAGE},
    {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEUP, ID_ACTIONPREVPAGE},
    {AF_CHAR | AF_CONTROL, '+', ID_ACTIONZOOMIN},             // the keypad's plus, and the wheel
    {AF_CHAR | AF_CONTROL | AF_SHIFT, '+', ID_ACTIONZOOMIN},  // plus over equals
    {AF_CHAR | AF_CONTROL, '=', ID_ACTIONZOOMIN},             // the same key unshifted
    {AF_CHAR | AF_CONTROL, '-', ID_ACTIONZOOMOUT},
    {AF_CHAR | AF_CONTROL, '0', ID_ACTIONZOOMRESET},
};
// Ctrl+P opens Print to rather than Print, which is reached through its menu mnemonic, Alt+P. Zoom
// in needs three rows, one for each character that the plus key can send, and each row is one
// ACCEL entry.
const ACCELTEMPLATE kAccelTable = {sizeof kAccelerators / sizeof kAccelerators[0], kAccelerators};

// The size comes from sizeof kPelorinIcon, so the included file must define an array, not a
// pointer, or only a pointer's size of PNG bytes would be given.
const POINTERTEMPLATE kIcon = {sizeof kPelorinIcon, kPelorinIcon};

// ---- numbered messages: "alarm:style text" ---------------------------------------
const STRINGTITEM kMessages[] = {
    {ID_MSG_PRINTED, "01:16432 Printing is complete."},
    {ID_MSG_PRINTFAILED,
     "02:16448 Printing failed. Verify that the print destination (device, file or queue) was correctly specified."},
    {ID_MSG_PRINTCANCELLED, "01:16432 Printing was cancelled."},
    {ID_MSG_PDFSAVED, "01:16432 The report is saved as a PDF document."},
    {ID_MSG_PDFFAILED, "02:16448 The report could not be saved as a PDF document."},
};
// Every text begins with "alarm:style" before the message; a new message needs this prefix, an
// entry here and a row in the help table below. The whole table is one resource, registered at the
// end of this file under ID_MSG_PRINTED, the id of its first entry.
const STRINGTEMPLATE kStringTable = {sizeof kMessages / sizeof kMessages[0], kMessages};

// ---- help table and subtable 10000 -----------------------------------------------
const HELPTITEM kHelpTableItems[] = {
    {ID_HELPTABLE, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MAINWINDOW, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MSG_PRINTED, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MSG_PRINTFAILED, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MSG_PRINTCANCELLED, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MSG_PDFSAVED, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MSG_PDFFAILED, ID_HELPTABLE, ID_HELPTABLE},
};
// One row for the help table itself, one for the main window and one for each of the five
// messages, and every row leads to the single subtable ID_HELPTABLE. A message with no row here
// has no entry in the help table.
const HELPTTEMPLATE kHelpTable = {sizeof kHelpTableItems / sizeof kHelpTableItems[0], kHelpTableItems};

// The one subtable entry names ID_HELPTABLE, the same id that each help table row leads to.
const HELPSUBTITEM kHelpSubTableItems[] = {
    {ID_HELPTABLE, ID_HELPTABLE},
};
// The count 1 is kept by hand.
const HELPSUBTTEMPLATE kHelpSubTable = {1, kHelpSubTableItems};

// The main window's template, menu, accelerator table and icon share the id ID_MAINWINDOW and
// differ only in resource type. The string table appears once, under the id of its first message,
// and the help table and subtable share ID_HELPTABLE. Every object named here is a constant
// defined above in this unnamed namespace, so it stays in place for the program's whole run.
const PMRESOURCE kResources[] = {
    {RT_DIALOG, ID_MAINWINDOW, &kMainWindowTemplate},
    {RT_DIALOG, ID_FINDBAR, &kFindBar},
    {RT_DIALOG, ID_GOTO, &kGoto},
    {RT_DIALOG, ID_PRINTTO, &kPrintTo},
    {RT_MENU, ID_MAINWINDOW, &kActionBar},
    {RT_ACCELTABLE, ID_MAINWINDOW, &kAccelTable},
    {RT_POINTER, ID_MAINWINDOW, &kIcon},
    {RT_STRING, ID_MSG_PRINTED, &kStringTable},
    {RT_HELPTABLE, ID_HELPTABLE, &kHelpTable},
    {RT_HELPSUBTABLE, ID_HELPTABLE, &kHelpSubTable},
};
// kResources is handed to PM_RESOURCES here, at namespace scope, once every resource it names has
// been defined above.
PM_RESOURCES(kResources);

}  // namespace
