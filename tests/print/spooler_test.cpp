// The spooler calls against the private scheduler: queue information and its size
// protocol, the default queue, raw jobs with their CUPS job ids, and cancellation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "print/private_cups.h"
#include "scratch_dir.h"
#include "spl/pmspl.h"

namespace {

using private_cups::kDefaultQueue;
using private_cups::kOtherQueue;

class Spooler : public testing::Test {
 protected:
  void SetUp() override { private_cups::use(); }

  static HSPL open(const char *queue, const char *type = "PM_Q_RAW") {
    DEVOPENSTRUC dop{};
    dop.pszLogAddress = queue;
    dop.pszDataType = type;
    return SplQmOpen("*", 4, &dop);
  }
};

TEST_F(Spooler, QueryQueueReportsTheSizeNeededThenFillsTheRecord) {
  ULONG needed = 0;
  ASSERT_EQ(SplQueryQueue(nullptr, kOtherQueue, 3, nullptr, 0, &needed), ULONG(NERR_BufTooSmall));
  ASSERT_GT(needed, sizeof(PRQINFO3));

  std::vector<max_align_t> buf(needed / sizeof(max_align_t) + 1);
  ULONG again = 0;
  EXPECT_EQ(SplQueryQueue(nullptr, kOtherQueue, 3, buf.data(), needed - 1, &again), ULONG(NERR_BufTooSmall));
  EXPECT_EQ(again, needed);
  ASSERT_EQ(SplQueryQueue(nullptr, kOtherQueue, 3, buf.data(), needed, &again), 0u);
  const PRQINFO3 *info = reinterpret_cast<const PRQINFO3 *>(buf.data());
  EXPECT_STREQ(info->pszName, kOtherQueue);
  EXPECT_STREQ(info->pszDriverName, "Local Raw Printer");  // what CUPS reports for a raw queue
  EXPECT_EQ(info->cJobs, 0u);
}

// The list of queues, by the same size protocol; the default queue among them, and a
// scheduler that cannot be reached said so.
TEST_F(Spooler, EnumQueueListsEveryQueueOfTheScheduler) {
  ULONG returned = 9, total = 0, needed = 0;
  ASSERT_EQ(SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr), ULONG(NERR_BufTooSmall));
  EXPECT_EQ(returned, 0u);
  ASSERT_GE(total, 2u);
  std::vector<max_align_t> buf(needed / sizeof(max_align_t) + 1);
  ASSERT_EQ(SplEnumQueue(nullptr, 3, buf.data(), needed, &returned, &total, &needed, nullptr), 0u);
  ASSERT_EQ(returned, total);
  const auto *queues = reinterpret_cast<const PRQINFO3 *>(buf.data());
  std::vector<std::string> names;
  for (ULONG i = 0; i < returned; ++i) {
    names.push_back(queues[i].pszName);
    if (names.back() == kOtherQueue) EXPECT_STREQ(queues[i].pszDriverName, "Local Raw Printer");
  }
  EXPECT_NE(std::find(names.begin(), names.end(), kDefaultQueue), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), kOtherQueue), names.end());

  ScratchDir dir;
  const std::string nobody = dir.file("nobody.sock");
  EXPECT_EQ(SplEnumQueue(nobody.c_str(), 3, nullptr, 0, &returned, &total, &needed, nullptr),
            ULONG(NERR_SpoolerNotLoaded));
  char text[256];
  SplQueryLastError(text, sizeof text);
  EXPECT_EQ(std::string(text), "cannot reach " + nobody);
}

TEST_F(Spooler, QueueOnANamedSchedulerIsFound) {
  // The fixture's scheduler named explicitly, as "queue@server" and as the computer name.
  std::string at_server = std::string(kOtherQueue) + "@" + getenv("CUPS_SERVER");
  ULONG needed = 0;
  EXPECT_EQ(SplQueryQueue(nullptr, at_server.c_str(), 3, nullptr, 0, &needed), ULONG(NERR_BufTooSmall));
  EXPECT_EQ(SplQueryQueue(getenv("CUPS_SERVER"), kOtherQueue, 3, nullptr, 0, &needed),
            ULONG(NERR_BufTooSmall));
  HSPL hspl = open(at_server.c_str());
  EXPECT_NE(hspl, 0u);
  SplQmClose(hspl);
}

TEST_F(Spooler, UnknownQueueIsNotFound) {
  ULONG needed = 0;
  for (const char *name : {"nosuchqueue", "", "a/../b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SplQueryQueue(nullptr, name, 3, nullptr, 0, &needed), ULONG(NERR_QNotFound));
    EXPECT_EQ(open(name), 0u);
  }
}

TEST_F(Spooler, DefaultQueueIsTheSchedulersDefault) {
  char name[64];
  ASSERT_EQ(SplQueryDefaultQueue(name, sizeof name), 0u);
  EXPECT_STREQ(name, kDefaultQueue);
  EXPECT_EQ(SplQueryDefaultQueue(name, std::strlen(kDefaultQueue)), ULONG(NERR_BufTooSmall));
}

TEST_F(Spooler, EndDocGivesTheJobIdOfEachDocument) {
  HSPL hspl = open(kOtherQueue);
  ASSERT_NE(hspl, 0u);
  for (const char *text : {"first document", "second document"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(SplQmStartDoc(hspl, text));
    EXPECT_TRUE(SplQmWrite(hspl, 0, nullptr));  // nothing, not the end of the document
    EXPECT_TRUE(SplQmWrite(hspl, static_cast<LONG>(std::strlen(text)), text));
    ULONG id = SplQmEndDoc(hspl);
    ASSERT_NE(id, 0u);

    private_cups::Job job{};
    EXPECT_EQ(private_cups::printed_bytes(kOtherQueue, &job), text);
    EXPECT_EQ(ULONG(job.id), id);
    EXPECT_EQ(job.title, text);
  }
  EXPECT_TRUE(SplQmClose(hspl));
}

// A document that is not ended never becomes a job: nothing is queued or printed.
TEST_F(Spooler, ClosingWithADocumentOpenLeavesNoJob) {
  write_file(private_cups::output_file(kOtherQueue), "before");
  const size_t jobs_before = private_cups::all_jobs().size();
  HSPL hspl = open(kOtherQueue);
  ASSERT_NE(hspl, 0u);
  ASSERT_TRUE(SplQmStartDoc(hspl, "abandoned"));
  const std::string part(600 * 1024, 'p');  // more than is sent at once
  ASSERT_TRUE(SplQmWrite(hspl, static_cast<LONG>(part.size()), part.data()));
  EXPECT_TRUE(SplQmClose(hspl));
  EXPECT_FALSE(SplQmWrite(hspl, 4, "more"));  // a closed handle is stale

  wait_until_cups_idle();
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before);
  EXPECT_EQ(read_file(private_cups::output_file(kOtherQueue)), "before");
}

// The scheduler goes away in the middle of a document: writes start to fail, and the
// document ends as a failed job instead of a crash (the dropped connection must not
// kill the process) or a reported success.
TEST_F(Spooler, SchedulerGoneMidDocumentFailsTheDocument) {
  ScratchDir dir;
  private_cups::OwnScheduler scheduler(dir.path());
  ASSERT_TRUE(scheduler.started());
  std::string queue = std::string(kOtherQueue) + "@" + scheduler.socket();
  HSPL hspl = open(queue.c_str());
  ASSERT_NE(hspl, 0u);
  ASSERT_TRUE(SplQmStartDoc(hspl, "interrupted"));
  std::string line(100, 'x');
  ASSERT_TRUE(SplQmWrite(hspl, static_cast<LONG>(line.size()), line.data()));
  scheduler.stop();

  bool failed = false;
  for (int i = 0; i < 1 << 20 && !failed; ++i)
    failed = !SplQmWrite(hspl, static_cast<LONG>(line.size()), line.data());
  EXPECT_TRUE(failed);
  EXPECT_EQ(SplQmEndDoc(hspl), 0u);
  EXPECT_TRUE(SplQmClose(hspl));
}

TEST_F(Spooler, OnlyRawDataIsAccepted) {
  EXPECT_EQ(open(kOtherQueue, "PM_Q_STD"), 0u);
  HSPL hspl = open(kOtherQueue, "");
  EXPECT_NE(hspl, 0u);
  SplQmClose(hspl);
}

}  // namespace
