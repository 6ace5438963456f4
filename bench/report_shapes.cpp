// The display benchmark's report shapes; see report_shapes.h.
#include "report_shapes.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "sales_report.h"

namespace bench {
namespace {

constexpr uint64_t kSeventyMB = 70'000'000;

// A shape is made piece by piece, so that none needs its whole text in memory.
struct Recipe {
  const char *key;
  const char *label;
  // Appends the next piece to out; false when the report is complete.
  std::function<bool(std::string &out, uint64_t written)> next;
};

void end_line(std::string &out) {
  out += kReportEnd;
  out += '\n';
}

// Each call builds new recipes, so the counters and done flags captured by the lambdas start fresh
// for every shape written.
std::vector<Recipe> recipes() {
  auto sales = [](long lines) {
    return [lines, i = 0L](std::string &out, uint64_t) mutable {
      if (i > lines) return false;
      for (long stop = std::min(lines, i + 10000); i < stop; ++i) append_sales_line(out, i);
      if (i == lines) {
        end_line(out);
        ++i;
      }
      return true;
    };
  };
  return {
      {"empty", "empty report (start-up)", [](std::string &, uint64_t) { return false; }},
      {"10k", "10k lines", sales(10'000)},
      {"1m", "1M lines", sales(1'000'000)},
      {"4m", "4M lines", sales(4'000'000)},
      {"tiny", "70 MB of 1-byte lines",
       [done = false](std::string &out, uint64_t written) mutable {
         if (done) return false;
         // written is the byte count before this piece. Pieces are 131,072 bytes, so the file can
         // pass 70 MB by part of a piece before the end line.
         if (written >= kSeventyMB) {
           end_line(out);
           done = true;
           return true;
         }
         for (int k = 0; k < 65536; ++k) out += "x\n";
         return true;
       }},
      {"escapes", "70 MB of escape sequences",
       // Lines of 14 five-byte sequences: 14 million sequences in 70 MB.
       [done = false](std::string &out, uint64_t written) mutable {
         if (done) return false;
         if (written >= kSeventyMB) {
           end_line(out);
           done = true;
           return true;
         }
         for (int k = 0; k < 1000; ++k) {
           for (int s = 0; s < 14; ++s) out += "\x1B&l1O";
           out += '\n';
         }
         return true;
       }},
      {"oneline", "one 70 MB line, no line feed",
       // Numbers, so that no two parts of the line are alike; the end text stays
       // whole on the pager's last screen row.
       [done = false, n = 0u](std::string &out, uint64_t written) mutable {
         if (done) return false;
         // The 70,000,000 bytes are cut to a multiple of 200, which here is 70,000,000 itself. The
         // body is 13 bytes shorter, so the end text fills the last bytes of a whole row.
         const uint64_t total = kSeventyMB - kSeventyMB % kPagerColumns;
         const uint64_t body = total - (sizeof kReportEnd - 1);
         char number[16];
         // Each number is eight bytes: seven digits and a blank. snprintf's return value gives the
         // length appended.
         for (int k = 0; k < 8192; ++k) out.append(number, std::snprintf(number, sizeof number, "%07u ", n++));
         if (written + out.size() < body) return true;
         // The final piece is cut so the body stops exactly at body bytes.
         out.resize(body - written);
         out += kReportEnd;
         done = true;
         return true;
       }},
      {"formfeeds", "a 1535-byte line, then 1M form feeds",
       [i = -1L](std::string &out, uint64_t) mutable {
         // i is -1 before the 1535-byte line is written. It counts form feeds up to 1,000,000, and
         // 1,000,001 marks the report as complete.
         if (i > 1'000'000) return false;
         if (i < 0) {
           out.append(1535, 'w');
           out += '\n';
           i = 0;
           return true;
         }
         for (long stop = std::min(1'000'000L, i + 65536); i < stop; ++i) out += "\f\n";
         if (i == 1'000'000) {
           end_line(out);
           ++i;
         }
         return true;
       }},
  };
}

uint64_t count_lines(const std::string &s, bool &last_open) {
  uint64_t n = 0;
  for (char c : s) n += c == '\n';
  // Empty pieces leave last_open alone, so it reflects the final byte of the last non-empty piece.
  if (!s.empty()) last_open = s.back() != '\n';
  return n;
}

}  // namespace

std::vector<ReportShape> all_report_shapes() {
  std::vector<ReportShape> shapes;
  for (const Recipe &r : recipes()) shapes.push_back({r.key, r.label, {}, 0, 0});
  return shapes;
}

bool write_report_shape(ReportShape &shape, const std::string &dir) {
  for (Recipe &r : recipes()) {
    // Shapes are matched by key; a key without a recipe returns false.
    if (shape.key != r.key) continue;
    shape.file = dir + "/" + r.key + ".txt";
    FILE *out = std::fopen(shape.file.c_str(), "wb");
    if (!out) return false;
    std::string piece;
    uint64_t bytes = 0, lines = 0;
    bool last_open = false;
    while (r.next(piece, bytes)) {
      lines += count_lines(piece, last_open);
      bytes += piece.size();
      if (std::fwrite(piece.data(), 1, piece.size(), out) != piece.size()) break;
      piece.clear();
    }
    // piece stays non-empty only when a short fwrite left the loop early.
    if (std::fclose(out) != 0 || !piece.empty()) return false;
    shape.bytes = bytes;
    // A last line without a line feed counts as one, so oneline reports 0 + 1 = 1 line.
    shape.lines = lines + (last_open ? 1 : 0);
    return true;
  }
  return false;
}

}  // namespace bench
