// The list of queues (SplEnumQueue): every printer and class that a scheduler knows,
// from one CUPS-Get-Printers request.
#include <cstring>
#include <string>
#include <vector>

#include "spl/connection.h"
#include "spl/pmspl.h"

namespace {

// One queue's facts from one attribute group; an attribute the scheduler did not send leaves its
// string empty and jobs at 0, so every record still gets four strings.
struct QueueFacts {
  std::string strings[4];  // name, description, location, make and model
  ULONG jobs = 0;
};

// The printers of the response, one per attribute group, in the scheduler's order.
std::vector<QueueFacts> queues_of(ipp_t *response) {
  std::vector<QueueFacts> queues;
  // q collects the group being read; named records whether a usable printer-name came in it, and a
  // group without one is dropped rather than listed.
  QueueFacts q;
  bool named = false;
  // The loop has no condition so that the null attribute at the end goes through the group-ending
  // branch below, which keeps the last group as well.
  for (ipp_attribute_t *attr = ippFirstAttribute(response);; attr = ippNextAttribute(response)) {
    // A group ends at a separator (an attribute without a name) or at the end.
    if (!attr || !ippGetName(attr)) {
      if (named) queues.push_back(std::move(q));
      q = QueueFacts{};
      named = false;
      if (!attr) break;
      continue;
    }
    // Attributes outside printer groups, such as the operation attributes at the head of the
    // response, are skipped without ending the group being collected.
    if (ippGetGroupTag(attr) != IPP_TAG_PRINTER) continue;
    const std::string name = ippGetName(attr);
    // ippGetString gives null for a value that is not a string; such an attribute then sets none
    // of the four strings.
    const char *text = ippGetString(attr, 0, nullptr);
    if (name == "printer-name" && text) {
      q.strings[0] = text;
      named = true;
    } else if (name == "printer-info" && text) {
      q.strings[1] = text;
    } else if (name == "printer-location" && text) {
      q.strings[2] = text;
    } else if (name == "printer-make-and-model" && text) {
      q.strings[3] = text;
    } else if (name == "queued-job-count") {
      q.jobs = static_cast<ULONG>(ippGetInteger(attr, 0));
    }
  }
  return queues;
}

}  // namespace

extern "C" SPLERR APIENTRY SplEnumQueue(PCSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf,
                                        PULONG pcReturned, PULONG pcTotal, PULONG pcbNeeded, PVOID pReserved) {
  (void)pReserved;
  // pBuf may be null only together with cbBuf 0, which asks for the sizes alone.
  if (!pcReturned || !pcTotal || !pcbNeeded || (!pBuf && cbBuf)) return ERROR_INVALID_PARAMETER;
  if (ulLevel != 3) return ERROR_INVALID_LEVEL;
  *pcReturned = *pcTotal = *pcbNeeded = 0;
  // A scheduler named as a queue's host is: no queue, just where.
  auto where = spl::parse_destination("x", pszComputerName);
  // Only the host part of the parse is used: the queue is cleared below so that the connection
  // goes to the scheduler itself.
  if (!where) return ERROR_INVALID_PARAMETER;
  spl::Destination server = *where;
  server.queue.clear();
  spl::Http http = spl::connect(server);
  if (!http) return spl::error_code();

  spl::Ipp request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  static const char *const wanted[] = {"printer-name", "printer-info", "printer-location", "printer-make-and-model",
                                       "queued-job-count"};
  ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                sizeof wanted / sizeof *wanted, nullptr, wanted);
  // cupsDoRequest frees the request it is given, hence release() rather than get().
  spl::Ipp response(cupsDoRequest(http.get(), request.release(), "/"));
  // A scheduler without any queue answers "not found".
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND && !httpError(http.get())) return 0;
  // Status codes up to IPP_STATUS_OK_CONFLICTING are successes; anything above is a failure, told
  // apart as a broken connection or a refusal.
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    if (httpError(http.get())) return spl::set_connection_error(http.get(), server);
    spl::set_error(NERR_SpoolerNotLoaded,
                   "the scheduler at " + spl::address(server) + " refused the list of queues (" +
                       cupsLastErrorString() + ")");
    return NERR_SpoolerNotLoaded;
  }

  const std::vector<QueueFacts> queues = queues_of(response.get());
  // Each record costs sizeof(PRQINFO3) plus every string with its terminator; two queues whose
  // only string is the name "lp" need 2 * sizeof(PRQINFO3) + 2 * (3 + 1 + 1 + 1) bytes.
  size_t needed = queues.size() * sizeof(PRQINFO3);
  for (const QueueFacts &q : queues)
    for (const std::string &s : q.strings) needed += s.size() + 1;
  *pcTotal = static_cast<ULONG>(queues.size());
  *pcbNeeded = static_cast<ULONG>(needed);
  // pcTotal and pcbNeeded are already set here, so a caller can retry with pcbNeeded bytes;
  // nothing is written to pBuf, and pcReturned stays 0 until every record has been filled.
  if (cbBuf < needed) return NERR_BufTooSmall;

  auto *records = static_cast<PRQINFO3 *>(pBuf);
  // The strings are packed behind the whole array of records, and each record's pointers point
  // into the caller's own buffer.
  char *at = static_cast<char *>(pBuf) + queues.size() * sizeof(PRQINFO3);
  for (size_t i = 0; i < queues.size(); ++i) {
    PRQINFO3 info{};
    PSZ *fields[] = {&info.pszName, &info.pszComment, &info.pszLocation, &info.pszDriverName};
    for (size_t k = 0; k < 4; ++k) {
      const std::string &s = queues[i].strings[k];
      std::memcpy(at, s.c_str(), s.size() + 1);
      *fields[k] = at;
      at += s.size() + 1;
    }
    info.cJobs = queues[i].jobs;
    // memcpy places the record without needing pBuf to be aligned for PRQINFO3.
    std::memcpy(&records[i], &info, sizeof info);
  }
  *pcReturned = *pcTotal;
  return 0;
}
