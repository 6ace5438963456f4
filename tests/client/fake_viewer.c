/* A stand-in for the viewer program, installed as "pelorin" where the launcher looks
 * for it. With PELORIN_FAKE_RECORD=FILE it records what a viewer receives: the line
 * of its blocked-signal mask from /proc/self/status, each argument (argv[0] first)
 * followed by a NUL, one more NUL, then every byte of its standard input up to end of
 * input; FILE appears (by rename) only once input has ended. Without it, it ends at
 * once without reading, like a viewer that was closed early. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void copy_sigblk_line(FILE *out) {
  char line[256];
  FILE *status = fopen("/proc/self/status", "r");
  if (!status) exit(2);
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "SigBlk:", 7) == 0) fputs(line, out);
  fclose(status);
}

int main(int argc, char **argv) {
  /* A viewer left waiting by a failed test must neither hold the test runner's output
   * open nor outlive the run. */
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  alarm(120);
  const char *record = getenv("PELORIN_FAKE_RECORD");
  if (!record) return 0;
  char part[4096];
  snprintf(part, sizeof part, "%s.part", record);
  FILE *out = fopen(part, "wb");
  if (!out) return 2;
  copy_sigblk_line(out);
  for (int i = 0; i < argc; ++i) fwrite(argv[i], 1, strlen(argv[i]) + 1, out);
  fputc('\0', out);
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, stdin)) > 0) fwrite(buf, 1, n, out);
  if (fclose(out) != 0 || rename(part, record) != 0) return 2;
  return 0;
}
