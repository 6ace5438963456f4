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

// Dark blue on white, the highlight equal to the normal colours: a selected line
// looks like any other.
const PMRESPRESPARAM kReportListPresParams[] = {
    {PP_FONTNAMESIZE, 0, "8.Courier"},
    {PP_BACKGROUNDCOLORINDEX, CLR_WHITE, nullptr},
    {PP_FOREGROUNDCOLORINDEX, CLR_DARKBLUE, nullptr},
    {PP_HILITEBACKGROUNDCOLORINDEX, CLR_WHITE, nullptr},
    {PP_HILITEFOREGROUNDCOLORINDEX, CLR_DARKBLUE, nullptr},
};

const DLGTITEM kMainWindowItems[] = {
    {-1, WC_FRAME, ID_MAINWINDOW, "Report Preview",
     WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | WS_SYNCPAINT | FS_SIZEBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON, 5, 6, 372, 196, nullptr, 0},
    {0, "MainWindow", FID_CLIENT, "", WS_VISIBLE, 0, 0, 0, 0, 0, kClientPresParams, 1},
    {1, WC_LISTBOX, ID_REPORTLIST, "", WS_VISIBLE | WS_GROUP | WS_TABSTOP | LS_NOADJUSTPOS | LS_HORZSCROLL, 0, 0, 0,
     368, 174, kReportListPresParams, 5},
};
const DLGTEMPLATE kMainWindowTemplate = {3, kMainWindowItems};

// ---- menu, accelerator table and icon 10004 --------------------------------------
const MENUTITEM kActionBarItems[] = {
    {ID_ACTIONEXIT, "E~xit", MIS_TEXT, 0, nullptr},
    {ID_ACTIONPRINT, "~Print", MIS_TEXT, MIA_DISABLED, nullptr},  // until the report has been read
};
const MENUTEMPLATE kActionBar = {2, kActionBarItems};

const ACCEL kAccelerators[] = {
    {AF_VIRTUALKEY, VK_F3, ID_ACTIONEXIT},
};
const ACCELTEMPLATE kAccelTable = {1, kAccelerators};

const POINTERTEMPLATE kIcon = {sizeof kPelorinIcon, kPelorinIcon};

// ---- numbered messages: "alarm:style text" ---------------------------------------
const STRINGTITEM kMessages[] = {
    {ID_MSG_PRINTED, "01:16432 Printing is complete."},
    {ID_MSG_PRINTFAILED,
     "02:16448 Printing failed. Verify that the print destination (device, file or queue) was correctly specified."},
};
const STRINGTEMPLATE kStringTable = {2, kMessages};

// ---- help table and subtable 10000 -----------------------------------------------
const HELPTITEM kHelpTableItems[] = {
    {ID_HELPTABLE, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MAINWINDOW, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MSG_PRINTED, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MSG_PRINTFAILED, ID_HELPTABLE, ID_HELPTABLE},
};
const HELPTTEMPLATE kHelpTable = {4, kHelpTableItems};

const HELPSUBTITEM kHelpSubTableItems[] = {
    {ID_HELPTABLE, ID_HELPTABLE},
};
const HELPSUBTTEMPLATE kHelpSubTable = {1, kHelpSubTableItems};

const PMRESOURCE kResources[] = {
    {RT_DIALOG, ID_MAINWINDOW, &kMainWindowTemplate},
    {RT_MENU, ID_MAINWINDOW, &kActionBar},
    {RT_ACCELTABLE, ID_MAINWINDOW, &kAccelTable},
    {RT_POINTER, ID_MAINWINDOW, &kIcon},
    {RT_STRING, ID_MSG_PRINTED, &kStringTable},
    {RT_HELPTABLE, ID_HELPTABLE, &kHelpTable},
    {RT_HELPSUBTABLE, ID_HELPTABLE, &kHelpSubTable},
};
PM_RESOURCES(kResources);

}  // namespace
