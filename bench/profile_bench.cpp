// Benchmark of the profile service on hostile profile files, as the viewer uses it:
// restoring (open, four queries, close) and saving (open, four writes, close) with
// profiles of many keys or applications just under the 1 MiB limit, and of 80,000 keys
// and of 100 MB beyond it (refused, left as they are). Prints the time of each and
// the file's size before and after.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pm/pmprf.h"
#include "process_figures.h"

namespace {

using Clock = std::chrono::steady_clock;

long file_size(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void write_text(const std::string &path, const std::string &text) {
  FILE *f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

const char *const kKeys[] = {"Xposition", "Yposition", "Xsize", "Ysize"};

void run(const char *what, const std::string &path, const std::string &text) {
  write_text(path, text);
  long before = file_size(path);
  auto start = Clock::now();
  HINI hini = PrfOpenProfile(0, path.c_str());
  for (const char *key : kKeys) PrfQueryProfileInt(hini, "Pelorin", key, -1);
  PrfCloseProfile(hini);
  double restore = seconds_since(start);
  start = Clock::now();
  hini = PrfOpenProfile(0, path.c_str());
  for (const char *key : kKeys) PrfWriteProfileString(hini, "Pelorin", key, "100");
  PrfCloseProfile(hini);
  double save = seconds_since(start);
  std::printf("%-22s %10ld bytes: restore %8.3f s, save %8.3f s (%s), file after %10ld bytes\n", what, before,
              restore, save, hini ? "opened" : "refused", file_size(path));
}

}  // namespace

int main() {
  char dir[] = "/tmp/pelorin-profile-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string path = std::string(dir) + "/Pelorin.ini";

  auto keys = [](int n) {
    std::string text = "[Pelorin]\n";
    for (int i = 0; i < n; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    return text;
  };
  run("65,000 keys", path, keys(65000));
  run("80,000 keys", path, keys(80000));

  std::string apps;
  for (int i = 0; i < 55000; ++i) apps += "[app" + std::to_string(i) + "]\nkey=1\n";
  run("55,000 applications", path, apps);

  std::string big = "[Pelorin]\n";
  for (int i = 0; big.size() < 100u * 1000 * 1000; ++i) big += "key" + std::to_string(i) + "=" + std::string(80, 'x') + "\n";
  run("100 MB", path, big);

  std::string usual = "[Pelorin]\nXposition=100\nYposition=150\nXsize=600\nYsize=400\n";
  run("the viewer's own", path, usual);

  unlink(path.c_str());
  rmdir(dir);
  return 0;
}
