// Raw print jobs: SplQmOpen .. SplQmClose. Each document is one CUPS job, created
// with Create-Job and sent as one raw document whose data streams to the scheduler
// while the caller writes. A job that fails part-way is cancelled: its connection is
// dropped before the document is complete, so the scheduler never prints a part of
// it, and a new connection cancels it.
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "spl/connection.h"
#include "spl/job_name.h"
#include "spl/pmspl.h"

namespace {

// An open queue, and the document in progress on it. Its mutex serialises the calls
// on one handle, since libcups connections are not shared between threads.
struct OpenQueue {
  std::mutex mutex;
  spl::Destination dest;
  spl::Http http;  // null after a failed document, until the next document connects
  int job_id = 0;  // the document's job; 0 when no document is open
  bool failed = false;
};

std::mutex g_table_mutex;
std::unordered_map<HSPL, std::shared_ptr<OpenQueue>> g_table;
HSPL g_last_handle = 0;

// Handles count up and are not reused while the counter has not wrapped, so a stale
// handle finds nothing.
HSPL add_handle(std::shared_ptr<OpenQueue> queue) {
  std::lock_guard lock(g_table_mutex);
  do {
    ++g_last_handle;
  } while (g_last_handle == 0 || g_table.count(g_last_handle));
  g_table.emplace(g_last_handle, std::move(queue));
  return g_last_handle;
}

std::shared_ptr<OpenQueue> find_handle(HSPL hspl) {
  std::lock_guard lock(g_table_mutex);
  auto it = g_table.find(hspl);
  return it == g_table.end() ? nullptr : it->second;
}

std::shared_ptr<OpenQueue> remove_handle(HSPL hspl) {
  std::lock_guard lock(g_table_mutex);
  auto it = g_table.find(hspl);
  if (it == g_table.end()) return nullptr;
  auto queue = std::move(it->second);
  g_table.erase(it);
  return queue;
}

bool queue_exists(http_t *http, const spl::Destination &dest) {
  spl::Ipp request = spl::new_queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES, dest);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  return spl::send(http, std::move(request), spl::queue_resource(dest)) != nullptr;
}

// Creates the job; its id, or 0.
int create_job(http_t *http, const spl::Destination &dest, const std::string &name) {
  spl::Ipp request = spl::new_queue_request(IPP_OP_CREATE_JOB, dest);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.c_str());
  spl::Ipp response = spl::send(http, std::move(request), spl::queue_resource(dest));
  ipp_attribute_t *id = response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
  return id ? ippGetInteger(id, 0) : 0;
}

// Drops the document in progress and cancels its job. The connection is in the middle
// of the document's data, so it is closed rather than reused.
void abandon_document(OpenQueue &queue) {
  queue.http.reset();
  if (spl::Http http = spl::connect(queue.dest)) {
    spl::Ipp request = spl::new_queue_request(IPP_OP_CANCEL_JOB, queue.dest);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", queue.job_id);
    spl::send(http.get(), std::move(request), spl::queue_resource(queue.dest));
  }
  queue.job_id = 0;
  queue.failed = false;
}

}  // namespace

extern "C" HSPL APIENTRY SplQmOpen(PCSZ, LONG lCount, PDEVOPENDATA pqmdopData) {
  if (!pqmdopData || lCount < 1) return 0;
  const char *type = lCount >= 4 ? pqmdopData->pszDataType : nullptr;
  if (type && *type && std::strcmp(type, "PM_Q_RAW") != 0) return 0;
  auto dest = spl::parse_destination(pqmdopData->pszLogAddress, nullptr);
  if (!dest) return 0;

  auto queue = std::make_shared<OpenQueue>();
  queue->dest = *dest;
  queue->http = spl::connect(queue->dest);
  if (!queue->http || !queue_exists(queue->http.get(), queue->dest)) return 0;
  return add_handle(std::move(queue));
}

extern "C" BOOL APIENTRY SplQmStartDoc(HSPL hspl, PCSZ pszDocName) {
  auto queue = find_handle(hspl);
  if (!queue) return FALSE;
  std::lock_guard lock(queue->mutex);
  if (queue->job_id) return FALSE;
  if (!queue->http) queue->http = spl::connect(queue->dest);
  if (!queue->http) return FALSE;

  std::string name = spl::job_name(pszDocName);
  queue->job_id = create_job(queue->http.get(), queue->dest, name);
  if (!queue->job_id) {
    queue->http.reset();  // it may have timed out; the next document connects anew
    return FALSE;
  }
  if (cupsStartDocument(queue->http.get(), queue->dest.queue.c_str(), queue->job_id, name.c_str(),
                        CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
    abandon_document(*queue);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL APIENTRY SplQmWrite(HSPL hspl, LONG lCount, const VOID *pData) {
  auto queue = find_handle(hspl);
  if (!queue) return FALSE;
  std::lock_guard lock(queue->mutex);
  if (!queue->job_id || queue->failed || lCount < 0 || (lCount > 0 && !pData)) return FALSE;
  // A write of 0 bytes would end the document in libcups.
  if (lCount == 0) return TRUE;
  if (cupsWriteRequestData(queue->http.get(), static_cast<const char *>(pData),
                           static_cast<size_t>(lCount)) != HTTP_STATUS_CONTINUE) {
    queue->failed = true;
    return FALSE;
  }
  return TRUE;
}

extern "C" ULONG APIENTRY SplQmEndDoc(HSPL hspl) {
  auto queue = find_handle(hspl);
  if (!queue) return 0;
  std::lock_guard lock(queue->mutex);
  if (!queue->job_id) return 0;
  if (!queue->failed &&
      cupsFinishDocument(queue->http.get(), queue->dest.queue.c_str()) <= IPP_STATUS_OK_CONFLICTING) {
    ULONG id = static_cast<ULONG>(queue->job_id);
    queue->job_id = 0;
    return id;
  }
  abandon_document(*queue);
  return 0;
}

extern "C" BOOL APIENTRY SplQmClose(HSPL hspl) {
  auto queue = remove_handle(hspl);
  if (!queue) return FALSE;
  std::lock_guard lock(queue->mutex);
  if (queue->job_id) abandon_document(*queue);
  return TRUE;
}
