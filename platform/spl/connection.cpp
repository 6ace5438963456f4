// Bounded connections and plain IPP requests to a CUPS scheduler.
#include "spl/connection.h"

#include <cstdlib>
#include <cstring>

namespace spl {
namespace {

// Long enough for a loaded machine or a remote scheduler, short enough that a print
// job on a hung scheduler fails while its user still waits for it.
constexpr int kConnectTimeoutMs = 5000;
constexpr double kIoTimeoutSeconds = 5.0;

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
  Destination dest{server, ippPort(), {}};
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

}  // namespace

Destination default_server() {
  // cupsServer() gives the name without the port and leaves the port to ippPort().
  return Destination{cupsServer(), ippPort(), {}};
}

std::optional<Destination> parse_destination(const char *name, const char *server) {
  if (!name) return std::nullopt;
  std::string queue = name, host;
  if (size_t at = queue.find('@'); at != std::string::npos) {
    host = queue.substr(at + 1);
    queue.erase(at);
    if (host.empty()) return std::nullopt;
  }
  // "queue/instance" names a set of saved options for the queue; options do not
  // apply to raw data, so the instance is the queue itself.
  if (size_t slash = queue.find('/'); slash != std::string::npos) queue.erase(slash);
  if (!valid_queue_name(queue)) return std::nullopt;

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
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr,
                   local_socket ? "localhost" : dest.server.c_str(), dest.port, "/printers/%s",
                   dest.queue.c_str());
  return uri;
}

std::string queue_resource(const Destination &dest) { return "/printers/" + dest.queue; }

void HttpCloser::operator()(http_t *http) const { httpClose(http); }

Http connect(const Destination &dest) {
  // The password callback is per thread in libcups.
  cupsSetPasswordCB2(no_password, nullptr);
  Http http(httpConnect2(dest.server.c_str(), dest.port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         kConnectTimeoutMs, nullptr));
  if (http) httpSetTimeout(http.get(), kIoTimeoutSeconds, give_up, nullptr);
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

Ipp send(http_t *http, Ipp request, const std::string &resource) {
  Ipp response(cupsDoRequest(http, request.release(), resource.c_str()));
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return nullptr;
  return response;
}

SPLERR last_error() {
  return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? NERR_QNotFound : NERR_SpoolerNotLoaded;
}

}  // namespace spl
