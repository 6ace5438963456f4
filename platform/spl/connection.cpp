// Bounded connections and plain IPP requests to a CUPS scheduler, and the thread's
// last spooler error.
#include "spl/connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace spl {
namespace {

// As long as the I/O timeout, for the same reasons.
constexpr int kConnectTimeoutMs = 5000;

struct LastError {
  SPLERR code = 0;
  std::string text;
};
thread_local LastError t_error;

// libcups keeps waiting while this returns 1; giving up at once bounds every wait.
int give_up(http_t *, void *) { return 0; }

// Never prompt for a password: a print job must fail, not wait for a terminal.
const char *no_password(const char *, http_t *, const char *, const char *, void *) {
  return nullptr;
}

// Bytes that CUPS does not allow in a queue name; '/' and '?' would also change the
// resource of the request, '@' separates the host.
bool valid_queue_name(const std::string &name) {
  if (name.empty() || name.size() > 127) return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c == 0x7F || std::strchr("/\\?'\"#@", c)) return false;
  }
  return true;
}

// "host", "host:port" or a socket path; an empty port part keeps the default port.
Destination server_at(const std::string &server) {
  Destination dest{server, ippPort(), {}, false};
  if (server.empty() || server[0] == '/') return dest;
  size_t colon = server.rfind(':');
  if (colon != std::string::npos && server.find(':') == colon) {
    char *end = nullptr;
    long port = std::strtol(server.c_str() + colon + 1, &end, 10);
    if (*end == '\0' && port > 0 && port < 65536) {
      dest.server = server.substr(0, colon);
      dest.port = static_cast<int>(port);
    }
  }
  return dest;
}

// "ipp://host[:port]/printers/queue" (or ipps://) as a destination; anything else is
// refused with a sentence that says what is wrong with it.
std::optional<Destination> parse_uri(const std::string &uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  const http_uri_status_t status = httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user,
                                                   sizeof user, host, sizeof host, &port, resource, sizeof resource);
  const bool ipp = std::strcmp(scheme, "ipp") == 0, ipps = std::strcmp(scheme, "ipps") == 0;
  std::string why;
  if (status >= HTTP_URI_STATUS_OK && !ipp && !ipps)
    why = "'" + uri + "' is not an ipp:// or ipps:// address";
  else if (status < HTTP_URI_STATUS_OK || !*host || *user)
    why = "'" + uri + "' is not a valid queue address";
  else if (std::strncmp(resource, "/printers/", 10) != 0 || !valid_queue_name(resource + 10))
    why = "'" + uri + "' names no queue: use ipp://host:port/printers/queue";
  if (!why.empty()) {
    set_error(NERR_QNotFound, why);
    return std::nullopt;
  }
  return Destination{host, port, resource + 10, false, ipps};
}

std::string scheduler_words(const Destination &dest) {
  return dest.default_server ? "the default scheduler" : address(dest);
}

}  // namespace

Destination default_server() {
  // cupsServer() gives the name without the port and leaves the port to ippPort().
  return Destination{cupsServer(), ippPort(), {}, true};
}

std::optional<Destination> parse_destination(const char *name, const char *server) {
  if (!name) name = "";
  std::string queue = name, host;
  // No queue name holds "://" (CUPS forbids '/' in names): it is an address.
  if (queue.find("://") != std::string::npos) return parse_uri(queue);
  const size_t at = queue.find('@');
  if (at != std::string::npos) {
    host = queue.substr(at + 1);
    queue.erase(at);
  }
  // "queue/instance" names a set of saved options for the queue; options do not
  // apply to raw data, so the instance is the queue itself.
  if (size_t slash = queue.find('/'); slash != std::string::npos) queue.erase(slash);
  if (!valid_queue_name(queue) || (at != std::string::npos && host.empty())) {
    set_error(NERR_QNotFound, std::string("'") + name + "' is not a valid queue name");
    return std::nullopt;
  }

  Destination dest;
  if (!host.empty())
    dest = server_at(host);
  else if (server && *server)
    dest = server_at(server);
  else
    dest = default_server();
  dest.queue = queue;
  return dest;
}

std::string printer_uri(const Destination &dest) {
  char uri[1024];
  bool local_socket = !dest.server.empty() && dest.server[0] == '/';
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, dest.encrypted ? "ipps" : "ipp", nullptr,
                   local_socket ? "localhost" : dest.server.c_str(), dest.port, "/printers/%s",
                   dest.queue.c_str());
  return uri;
}

std::string queue_resource(const Destination &dest) { return "/printers/" + dest.queue; }

std::string address(const Destination &dest) {
  if (!dest.server.empty() && dest.server[0] == '/') return dest.server;
  const bool v6 = dest.server.find(':') != std::string::npos;
  return (v6 ? "[" + dest.server + "]" : dest.server) + ":" + std::to_string(dest.port);
}

std::string queue_words(const Destination &dest) {
  std::string words = "queue '" + dest.queue + "'";
  if (!dest.default_server) words += " on " + address(dest);
  return words;
}

void HttpCloser::operator()(http_t *http) const { httpClose(http); }

Http connect(const Destination &dest) {
  // The password callback is per thread in libcups.
  cupsSetPasswordCB2(no_password, nullptr);
  Http http(httpConnect2(dest.server.c_str(), dest.port, nullptr, AF_UNSPEC,
                         dest.encrypted ? HTTP_ENCRYPTION_ALWAYS : cupsEncryption(), 1,
                         kConnectTimeoutMs, nullptr));
  if (!http) {
    set_error(NERR_SpoolerNotLoaded,
              (dest.queue.empty() ? "" : "queue '" + dest.queue + "': ") + "cannot reach " + address(dest));
    return nullptr;
  }
  httpSetTimeout(http.get(), kIoTimeoutSeconds, give_up, nullptr);
  return http;
}

Ipp new_queue_request(ipp_op_t op, const Destination &dest) {
  Ipp request(ippNewRequest(op));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printer_uri(dest).c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

Ipp send(http_t *http, Ipp request, const Destination &dest) {
  Ipp answer(cupsDoRequest(http, request.release(), queue_resource(dest).c_str()));
  if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    set_request_error(http, dest);
    return nullptr;
  }
  return answer;
}

Ipp response(http_t *http, const Destination &dest) {
  Ipp answer(cupsGetResponse(http, queue_resource(dest).c_str()));
  if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    set_request_error(http, dest);
    return nullptr;
  }
  return answer;
}

void set_error(SPLERR code, std::string text) {
  t_error.code = code;
  t_error.text = std::move(text);
}

SPLERR error_code() { return t_error.code; }

SPLERR set_connection_error(http_t *http, const Destination &dest) {
  return set_connection_error(dest, http ? httpError(http) : 0);
}

SPLERR set_connection_error(const Destination &dest, int err) {
  const bool timed_out = err == ETIMEDOUT || err == EWOULDBLOCK || err == EAGAIN;
  const SPLERR code = timed_out ? ERROR_TIMEOUT : NERR_SpoolerNotLoaded;
  if (dest.queue.empty())
    set_error(code, "the scheduler at " + address(dest) +
                        (timed_out ? " stopped answering" : ": the connection was lost"));
  else
    set_error(code, queue_words(dest) + (timed_out ? ": the scheduler stopped answering"
                                                   : ": the connection to the scheduler was lost"));
  return code;
}

SPLERR set_request_error(http_t *http, const Destination &dest) {
  // A request that got no answer failed on the connection, whatever status libcups
  // made up for it.
  if (http && httpError(http)) return set_connection_error(http, dest);
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      set_error(NERR_QNotFound,
                "queue '" + dest.queue + "' does not exist on " + scheduler_words(dest));
      return NERR_QNotFound;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      set_error(NERR_JobRefused, queue_words(dest) + " is not accepting jobs");
      return NERR_JobRefused;
    default:
      set_error(NERR_JobRefused,
                queue_words(dest) + ": the scheduler refused the job (" + cupsLastErrorString() + ")");
      return NERR_JobRefused;
  }
}

}  // namespace spl

extern "C" SPLERR APIENTRY SplQueryLastError(PSZ pszText, ULONG cbText) {
  const spl::LastError error = std::exchange(spl::t_error, {});
  if (pszText && cbText) {
    const size_t n = std::min<size_t>(error.text.size(), cbText - 1);
    std::memcpy(pszText, error.text.data(), n);
    pszText[n] = '\0';
  }
  return error.code;
}
