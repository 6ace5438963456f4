// The paper that the user's locale prefers (LC_PAPER), as the desktop's own programs
// and the print scheduler take it.
#include <langinfo.h>
#include <locale.h>

#include <cstdint>

#include "pdf/pmpdf.h"

extern "C" ULONG APIENTRY PdfQueryDefaultPaper(VOID) {
  // A locale of its own, read afresh: the process's locale may never have been set
  // from the environment.
  locale_t paper = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (!paper) return PDF_PAPER_A4;  // the locale is not installed: the C locale's A4
  auto width_mm = static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
  freelocale(paper);
  // Letter and Legal are 216 mm wide; every other locale uses A4.
  return width_mm == 216 ? PDF_PAPER_LETTER : PDF_PAPER_A4;
}
