// Module ViewGoto: going to a place in the report: to the next or previous page, and
// with the "Go to" dialog to a line number or a page ("p 12").
#ifndef PELORIN_VIEWER_VIEWGOTO_H
#define PELORIN_VIEWER_VIEWGOTO_H

#include <string_view>

#include "gpf/gpf.h"

// Where "Go to" text points: a line or a page number.
struct GotoTarget {
  bool page = false;
  LONG number = 0;
};

// Reads "151", "l 151", "line 151", "p 12", "page 12" (either case, blanks around
// allowed). False for anything else, or a number below 1.
bool goto_parse(std::string_view text, GotoTarget &target);

// Puts the cursor on item index, selects it alone and shows it at the top of the view.
void goto_item(LONG index);
// The first line of the next (step 1) or previous (step -1) page from the current one.
void goto_page_step(LONG step);
// Asks for a line or page with the "Go to" dialog and goes there. Main thread.
void goto_ask(PGPFPARMS pGpfParms);

#endif
