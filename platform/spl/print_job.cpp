// Raw print jobs: SplQmOpen .. SplQmClose. Each document is one CUPS Print-Job request
// whose data stream to the scheduler while the caller writes (chunked, as `lp` sends
// them). The scheduler makes the job only once the request is complete; a connection
// that ends before the last chunk (a failure, a close, the process killed) makes it
// drop the request and the data it had spooled ("Closing on EOF", checked with CUPS
// 2.4), so a half document is never printed and leaves nothing behind.
//
// The data go out in chunks of kSendChunk bytes through a write loop of our own:
// libcups' writes are not bounded well enough. Small ones sit in its write buffer,
// whose flush on a stalled connection drops the buffered bytes after the timeout and
// reports success (a job with holes); large ones block in send() for up to twice the
// socket's send timeout and then wait for the timeout again. Ours fails a chunk that
// makes no progress for the spooler's I/O timeout, and says which way it failed.
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "spl/connection.h"
#include "spl/job_name.h"
#include "spl/pmspl.h"

namespace {

constexpr size_t kSendChunk = 256 * 1024;

// An open queue, and the document in progress on it. Its mutex serialises the calls
// on one handle, since libcups connections are not shared between threads.
struct OpenQueue {
  std::mutex mutex;
  spl::Destination dest;
  spl::Http http;          // null after a failed or dropped document, until the next one connects
  bool document = false;   // a document's request is in progress on http
  bool failed = false;     // that document can no longer complete
  std::vector<char> unsent;  // the document's bytes not handed to the connection yet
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
  if (it != g_table.end()) return it->second;
  spl::set_error(ERROR_INVALID_HANDLE, "the print queue is not open");
  return nullptr;
}

std::shared_ptr<OpenQueue> remove_handle(HSPL hspl) {
  std::lock_guard lock(g_table_mutex);
  auto it = g_table.find(hspl);
  if (it == g_table.end()) return nullptr;
  auto queue = std::move(it->second);
  g_table.erase(it);
  return queue;
}

// The queue exists and takes jobs.
bool queue_usable(http_t *http, const spl::Destination &dest) {
  spl::Ipp request = spl::new_queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES, dest);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-is-accepting-jobs");
  spl::Ipp response = spl::send(http, std::move(request), dest);
  if (!response) return false;
  ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting && !ippGetBoolean(accepting, 0)) {
    spl::set_error(NERR_JobRefused, spl::queue_words(dest) + " is not accepting jobs");
    return false;
  }
  return true;
}

// Drops the document in progress: closing its connection before the last chunk makes
// the scheduler discard the request.
void drop_document(OpenQueue &queue) {
  queue.http.reset();
  queue.document = false;
  queue.failed = false;
  queue.unsent.clear();
  queue.unsent.shrink_to_fit();
}

// Sends every byte of the buffers, waiting for room at most the I/O timeout at a time.
// 0, ETIMEDOUT when no byte went out for that long, or the errno of the failure. The
// socket takes bytes well before poll() calls it writable again, so it is tried every
// kRetry while waiting.
int send_all(int fd, iovec *iov, int count) {
  constexpr auto kRetry = std::chrono::milliseconds(100);
  const auto timeout = std::chrono::milliseconds(static_cast<int>(spl::kIoTimeoutSeconds * 1000));
  auto stall_end = std::chrono::steady_clock::now() + timeout;
  while (count > 0) {
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = static_cast<size_t>(count);
    ssize_t sent = sendmsg(fd, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0) {
      stall_end = std::chrono::steady_clock::now() + timeout;
      for (; count > 0 && static_cast<size_t>(sent) >= iov->iov_len; ++iov, --count) sent -= iov->iov_len;
      if (count > 0) {
        iov->iov_base = static_cast<char *>(iov->iov_base) + sent;
        iov->iov_len -= static_cast<size_t>(sent);
      }
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stall_end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd pfd{fd, POLLOUT, 0};
    if (poll(&pfd, 1, static_cast<int>(std::min(left, kRetry).count())) < 0 && errno != EINTR) return errno;
  }
  return 0;
}

// Sends bytes as one chunk of the document's chunked request; false, with the
// thread's error set, when they could not all be sent.
bool send_bytes(OpenQueue &queue, const char *data, size_t size) {
  http_t *http = queue.http.get();
  int err = 0;
  if (httpIsEncrypted(http)) {
    // Only libcups can write through its encryption; at this size it writes at once
    // and reports a failure, though with its looser bound.
    if (httpWrite2(http, data, size) != static_cast<ssize_t>(size) || httpFlushWrite(http) < 0)
      err = httpError(http) ? httpError(http) : EIO;
  } else {
    char header[24];
    const int header_size = std::snprintf(header, sizeof header, "%zx\r\n", size);
    char trailer[] = "\r\n";
    iovec iov[3] = {{header, static_cast<size_t>(header_size)},
                    {const_cast<char *>(data), size},
                    {trailer, 2}};
    err = send_all(httpGetFd(http), iov, 3);
  }
  if (!err) return true;
  spl::set_connection_error(queue.dest, err);
  queue.failed = true;
  return false;
}

// Sends what is left of the document, whatever its size.
bool send_rest(OpenQueue &queue) {
  if (!queue.unsent.empty() && !send_bytes(queue, queue.unsent.data(), queue.unsent.size())) return false;
  queue.unsent.clear();
  return true;
}

}  // namespace

extern "C" HSPL APIENTRY SplQmOpen(PCSZ, LONG lCount, PDEVOPENDATA pqmdopData) {
  if (!pqmdopData || lCount < 1) {
    spl::set_error(ERROR_INVALID_PARAMETER, "no print queue was named");
    return 0;
  }
  const char *type = lCount >= 4 ? pqmdopData->pszDataType : nullptr;
  if (type && *type && std::strcmp(type, "PM_Q_RAW") != 0) {
    spl::set_error(ERROR_INVALID_PARAMETER, std::string("data type '") + type + "' is not supported");
    return 0;
  }
  const char *name = pqmdopData->pszLogAddress ? pqmdopData->pszLogAddress : "";
  auto dest = spl::parse_destination(name, nullptr);
  if (!dest) return 0;

  auto queue = std::make_shared<OpenQueue>();
  queue->dest = *dest;
  queue->http = spl::connect(queue->dest);
  if (!queue->http || !queue_usable(queue->http.get(), queue->dest)) return 0;
  return add_handle(std::move(queue));
}

extern "C" BOOL APIENTRY SplQmStartDoc(HSPL hspl, PCSZ pszDocName) {
  auto queue = find_handle(hspl);
  if (!queue) return FALSE;
  std::lock_guard lock(queue->mutex);
  if (queue->document) {
    spl::set_error(ERROR_INVALID_PARAMETER, spl::queue_words(queue->dest) + ": a document is already open");
    return FALSE;
  }
  if (!queue->http) queue->http = spl::connect(queue->dest);
  if (!queue->http) return FALSE;

  const std::string name = spl::job_name(pszDocName);
  spl::Ipp request = spl::new_queue_request(IPP_OP_PRINT_JOB, queue->dest);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, name.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
  if (cupsSendRequest(queue->http.get(), request.get(), spl::queue_resource(queue->dest).c_str(),
                      CUPS_LENGTH_VARIABLE) != HTTP_STATUS_CONTINUE) {
    spl::set_request_error(queue->http.get(), queue->dest);
    drop_document(*queue);  // the connection's state is unknown; the next document connects anew
    return FALSE;
  }
  queue->document = true;
  queue->unsent.reserve(kSendChunk);
  return TRUE;
}

extern "C" BOOL APIENTRY SplQmWrite(HSPL hspl, LONG lCount, const VOID *pData) {
  auto queue = find_handle(hspl);
  if (!queue) return FALSE;
  std::lock_guard lock(queue->mutex);
  if (!queue->document || lCount < 0 || (lCount > 0 && !pData)) {
    spl::set_error(ERROR_INVALID_PARAMETER, spl::queue_words(queue->dest) + ": no document is open");
    return FALSE;
  }
  if (queue->failed) return FALSE;  // the error that failed it is recorded already
  const char *data = static_cast<const char *>(pData);
  size_t size = static_cast<size_t>(lCount);
  // Large writes go out from the caller's buffer; small ones gather until a chunk is full.
  if (queue->unsent.empty() && size >= kSendChunk) return send_bytes(*queue, data, size);
  const size_t room = kSendChunk - queue->unsent.size();
  const size_t taken = std::min(room, size);
  queue->unsent.insert(queue->unsent.end(), data, data + taken);
  if (queue->unsent.size() < kSendChunk) return TRUE;
  if (!send_bytes(*queue, queue->unsent.data(), queue->unsent.size())) return FALSE;
  queue->unsent.clear();
  data += taken;
  size -= taken;
  if (size >= kSendChunk) return send_bytes(*queue, data, size);
  queue->unsent.insert(queue->unsent.end(), data, data + size);
  return TRUE;
}

extern "C" ULONG APIENTRY SplQmEndDoc(HSPL hspl) {
  auto queue = find_handle(hspl);
  if (!queue) return 0;
  std::lock_guard lock(queue->mutex);
  if (!queue->document) {
    spl::set_error(ERROR_INVALID_PARAMETER, spl::queue_words(queue->dest) + ": no document is open");
    return 0;
  }
  ULONG job_id = 0;
  if (!queue->failed && send_rest(*queue)) {
    // Sends the last chunk, then waits for the scheduler's answer.
    spl::Ipp response = spl::response(queue->http.get(), queue->dest);
    ipp_attribute_t *id = response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (id) job_id = static_cast<ULONG>(ippGetInteger(id, 0));
    else if (response) spl::set_error(NERR_JobRefused, spl::queue_words(queue->dest) + ": the scheduler gave no job");
  }
  if (!job_id) {
    drop_document(*queue);
    return 0;
  }
  queue->document = false;
  queue->unsent.shrink_to_fit();
  return job_id;
}

extern "C" BOOL APIENTRY SplQmClose(HSPL hspl) {
  auto queue = remove_handle(hspl);
  if (!queue) {
    spl::set_error(ERROR_INVALID_HANDLE, "the print queue is not open");
    return FALSE;
  }
  std::lock_guard lock(queue->mutex);
  if (queue->document) drop_document(*queue);
  return TRUE;
}
