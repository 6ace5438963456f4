// Ptest's resources, compiled into the program: the main window's template with the
// two push buttons, its icon (the viewer's), and the help tables.
#include "client/Ptest.h"
#include "pm/pmres.h"

namespace {

#include "PtestIcon.inc"  // kPtestIcon: the PNG bytes of the viewer's icon

// ---- window template 10004 (dialog units) ----------------------------------------
// A fixed dialog-style frame; the client holds the two buttons, side by side and
// centred. The client owns them, so that their commands reach its procedure.
const PMRESPRESPARAM kClientPresParams[] = {
    {PP_BACKGROUNDCOLORINDEX, CLR_PALEGRAY, nullptr},
};

const DLGTITEM kMainWindowItems[] = {
    {-1, WC_FRAME, ID_MAINWINDOW, "Ptest", WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, 10, 10, 142, 47, nullptr, 0},
    {0, "MainWindow", FID_CLIENT, "", WS_VISIBLE, 0, 0, 0, 0, 0, kClientPresParams, 1},
    {1, WC_BUTTON, ID_PUSHBUTTONSEND, "~Send", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 0,
     20, 12, 44, 12, nullptr, 0},
    {1, WC_BUTTON, ID_PUSHBUTTONEXIT, "E~xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 76, 12, 44, 12, nullptr,
     0},
};
const DLGTEMPLATE kMainWindowTemplate = {4, kMainWindowItems};

const POINTERTEMPLATE kIcon = {sizeof kPtestIcon, kPtestIcon};

// ---- help table and subtable 10000 -----------------------------------------------
// The buttons' own panels (10007, 10008) are found by their ids when the subtable has
// no entry for them.
const HELPTITEM kHelpTableItems[] = {
    {ID_HELPTABLE, ID_HELPTABLE, ID_HELPTABLE},
    {ID_MAINWINDOW, ID_HELPTABLE, ID_HELPTABLE},
};
const HELPTTEMPLATE kHelpTable = {2, kHelpTableItems};

const HELPSUBTITEM kHelpSubTableItems[] = {
    {ID_HELPTABLE, ID_HELPTABLE},
};
const HELPSUBTTEMPLATE kHelpSubTable = {1, kHelpSubTableItems};

const PMRESOURCE kResources[] = {
    {RT_DIALOG, ID_MAINWINDOW, &kMainWindowTemplate},
    {RT_POINTER, ID_MAINWINDOW, &kIcon},
    {RT_HELPTABLE, ID_HELPTABLE, &kHelpTable},
    {RT_HELPSUBTABLE, ID_HELPTABLE, &kHelpSubTable},
};
PM_RESOURCES(kResources);

}  // namespace
