/* A report program: shows a two-page sales report in the Pelorin viewer, which prints
 * it on request. The first argument, if any, is the print destination ("+QUEUE",
 * "-FILE" or a device such as LPT1); without one the viewer prints to PRN. */
#include <pelorin/View.h>
#include <stdio.h>

#define BOLD "\x1b(s3B" /* PCL escape sequences: they reach the printer, */
#define NORMAL "\x1b(s0B" /* the preview hides them */

int main(int argc, char **argv) {
  static const struct {
    const char *region;
    long amount;
  } sales[] = {{"North", 125400}, {"South", 98250}, {"East", 143000}, {"West", 87600}};

  FILE *report = lprint_view_open(argc > 1 ? argv[1] : NULL, "Monthly sales");
  if (!report) {
    perror("lprint_view_open");
    return 1;
  }
  fprintf(report, BOLD "Monthly sales" NORMAL "\n\n");
  long total = 0;
  for (size_t i = 0; i < sizeof sales / sizeof sales[0]; ++i) {
    fprintf(report, "%-10s %10ld\n", sales[i].region, sales[i].amount);
    total += sales[i].amount;
  }
  /* A form feed starts the next page. */
  fprintf(report, "\f" BOLD "Total" NORMAL "      %10ld\n", total);
  /* Closing the stream ends the report: the viewer then allows printing. A write
   * error (EPIPE: the viewer was closed, or could not be started) shows here. */
  if (fclose(report) != 0) {
    perror("report");
    return 1;
  }
  return 0;
}
