// Queue information (SplQueryQueue) and the default queue's name, from the
// scheduler's printer attributes.
#include <cstring>
#include <string>

#include "spl/connection.h"
#include "spl/pmspl.h"

namespace {

// IPP_TAG_ZERO matches the name in any group and with any value tag; the first value is taken, and
// the result is empty when the attribute is missing or not a string.
std::string text_attribute(ipp_t *response, const char *name) {
  ipp_attribute_t *attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
  const char *value = attr ? ippGetString(attr, 0, nullptr) : nullptr;
  return value ? value : "";
}

// The record at the head of buf, its strings packed behind it.
void fill_record(PBYTE buf, const std::string (&strings)[4], ULONG jobs) {
  PRQINFO3 info{};
  PSZ *fields[] = {&info.pszName, &info.pszComment, &info.pszLocation, &info.pszDriverName};
  // buf must hold the record plus all four strings with terminators; SplQueryQueue checks that
  // before calling.
  char *at = reinterpret_cast<char *>(buf) + sizeof(PRQINFO3);
  for (size_t i = 0; i < 4; ++i) {
    std::memcpy(at, strings[i].c_str(), strings[i].size() + 1);
    *fields[i] = at;
    at += strings[i].size() + 1;
  }
  info.cJobs = jobs;
  // The record goes in last, once every pointer in it has been set.
  std::memcpy(buf, &info, sizeof info);
}

}  // namespace

extern "C" SPLERR APIENTRY SplQueryQueue(PCSZ pszComputerName, PCSZ pszQueueName, ULONG ulLevel,
                                         PVOID pBuf, ULONG cbBuf, PULONG pcbNeeded) {
  // A null pBuf is not refused here: it ends at the size check below, after pcbNeeded has been
  // set.
  if (!pszQueueName || !pcbNeeded) return ERROR_INVALID_PARAMETER;
  if (ulLevel != 3) return ERROR_INVALID_LEVEL;
  auto dest = spl::parse_destination(pszQueueName, pszComputerName);
  if (!dest) return spl::error_code();
  spl::Http http = spl::connect(*dest);
  // Every connection failure is reported as NERR_SpoolerNotLoaded, whatever its cause.
  if (!http) return NERR_SpoolerNotLoaded;

  spl::Ipp request = spl::new_queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES, *dest);
  static const char *const wanted[] = {"printer-info", "printer-location",
                                       "printer-make-and-model", "queued-job-count"};
  ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                sizeof wanted / sizeof *wanted, nullptr, wanted);
  spl::Ipp response = spl::send(http.get(), std::move(request), *dest);
  if (!response) return spl::error_code();

  // The name is the caller's pszQueueName as given, not the scheduler's printer-name.
  const std::string strings[4] = {pszQueueName, text_attribute(response.get(), "printer-info"),
                                  text_attribute(response.get(), "printer-location"),
                                  text_attribute(response.get(), "printer-make-and-model")};
  // For name "lp", info "Laser" and no location or model: sizeof(PRQINFO3) + 3 + 6 + 1 + 1 bytes.
  size_t needed = sizeof(PRQINFO3);
  for (const std::string &s : strings) needed += s.size() + 1;
  *pcbNeeded = static_cast<ULONG>(needed);
  if (!pBuf || cbBuf < needed) return NERR_BufTooSmall;

  ipp_attribute_t *jobs = ippFindAttribute(response.get(), "queued-job-count", IPP_TAG_INTEGER);
  fill_record(static_cast<PBYTE>(pBuf), strings, jobs ? static_cast<ULONG>(ippGetInteger(jobs, 0)) : 0);
  return 0;
}

extern "C" SPLERR APIENTRY SplQueryDefaultQueue(PSZ pszName, ULONG cbName) {
  // With cbName 0, any non-empty name fails the length check below, so pszName is never written.
  if (!pszName && cbName) return ERROR_INVALID_PARAMETER;
  const spl::Destination server = spl::default_server();
  spl::Http http = spl::connect(server);
  if (!http) return NERR_SpoolerNotLoaded;
  const char *name = cupsGetDefault2(http.get());
  // A null name with a connection error is a failure to ask; a null name without one means there
  // is no default.
  if (!name && httpError(http.get())) return spl::set_connection_error(http.get(), server);
  // Also LPDEST or PRINTER set but empty.
  if (!name || !*name) {
    spl::set_error(NERR_QNotFound, "the default scheduler has no default queue");
    return NERR_QNotFound;
  }
  // The terminator needs a byte too: "lp" needs cbName of at least 3.
  if (std::strlen(name) >= cbName) {
    spl::set_error(NERR_BufTooSmall, "the default queue's name is too long");
    return NERR_BufTooSmall;
  }
  std::strcpy(pszName, name);
  return 0;
}
