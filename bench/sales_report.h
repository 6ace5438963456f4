// The benchmarks' ordinary report: lines of about 70 bytes; each page of 60 lines
// starts with a form feed and a heading in bold (two escape sequences), then 59 detail
// lines. Deterministic, so every benchmark and every run reads the same bytes.
#ifndef PELORIN_BENCH_SALES_REPORT_H
#define PELORIN_BENCH_SALES_REPORT_H

#include <cstdio>
#include <string>

namespace bench {

inline constexpr long kSalesPageLines = 60;

// Appends line i (0-based) of the report, with its line feed, to out.
inline void append_sales_line(std::string &out, long i) {
  char line[128];
  int n;
  if (i % kSalesPageLines == 0) {
    n = std::snprintf(line, sizeof line, "\f\x1B(s3BACME SUPPLY CO. - MONTHLY SALES BY ITEM\x1B(s0B        PAGE %6ld\n",
                      i / kSalesPageLines + 1);
  } else {
    n = std::snprintf(line, sizeof line, "%08ld  WIDGET, STEEL, %3ld MM  %6ld PCS  %9ld.%02ld  %11ld.%02ld\n", i,
                      i % 97 + 3, i % 5000, i % 100000, i % 100, i * 7 % 10000000, i % 100);
  }
  out.append(line, static_cast<size_t>(n));
}

inline std::string make_sales_report(long lines) {
  std::string report;
  report.reserve(static_cast<size_t>(lines) * 72);
  for (long i = 0; i < lines; ++i) append_sales_line(report, i);
  return report;
}

}  // namespace bench

#endif
