// The printer device names reach the default queue of the private scheduler as raw
// jobs that start at open and end at close.
#include <gtest/gtest.h>

#include <cstdio>

#include "dos/dosstream.h"
#include "print/private_cups.h"
#include "scratch_dir.h"

namespace {

using private_cups::kDefaultQueue;

TEST(PrinterDevice, NamesPrintRawToTheDefaultQueue) {
  private_cups::use();
  for (const char *name : {"PRN", "prn:", "lpt1:", "LPT1", "Lpt9"}) {
    SCOPED_TRACE(name);
    write_file(private_cups::output_file(kDefaultQueue), "output of an earlier job");
    FILE *stream = DosOpenStream(name, "w");
    ASSERT_NE(stream, nullptr);
    std::fputs("report\r\n\x1b\x80\xff\f", stream);
    EXPECT_EQ(std::fclose(stream), 0);

    private_cups::Job job{};
    EXPECT_EQ(private_cups::printed_bytes(kDefaultQueue, &job), "report\r\n\x1b\x80\xff\f");
    EXPECT_EQ(job.title, name);
  }
}

}  // namespace
