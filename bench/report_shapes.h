// The report shapes that the display benchmark feeds the viewer: ordinary reports of
// several sizes and the shapes that stress one part each (tiny lines, lines made of
// escape sequences, one huge line, a form feed per line). Each is written once into
// a file; every report but the empty one ends with a text that a terminal pager shows
// on its last screen line, so a pager's arrival at the end can be seen.
#ifndef PELORIN_BENCH_REPORT_SHAPES_H
#define PELORIN_BENCH_REPORT_SHAPES_H

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

inline constexpr char kReportEnd[] = "END OF REPORT";
// The pager's screen width: the one-line shape puts its end text on a whole row.
inline constexpr int kPagerColumns = 200;

struct ReportShape {
  std::string key;    // short name, for choosing shapes on the command line
  std::string label;  // what the table says
  std::string file;
  uint64_t bytes = 0;
  uint64_t lines = 0;  // report lines: line feeds, plus a last line without one
};

// Every shape, in the table's order, without files yet.
std::vector<ReportShape> all_report_shapes();

// Writes the shape's file into dir and fills in file, bytes and lines. False when the
// file cannot be written.
bool write_report_shape(ReportShape &shape, const std::string &dir);

}  // namespace bench

#endif
