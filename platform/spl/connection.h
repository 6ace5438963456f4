// Bounded connections to a CUPS scheduler for the spooler calls. libcups' own
// convenience calls wait for minutes on a scheduler that accepts but never answers,
// and fall back to enumerating destinations; so every request here goes over a
// connection of ours with connect and I/O timeouts, as a plain IPP request.
#ifndef PELORIN_SPL_CONNECTION_H
#define PELORIN_SPL_CONNECTION_H

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <string>

#include "spl/pmspl.h"

namespace spl {

// Where a queue lives: the scheduler (host name, "host:port" split, or a socket path)
// and the queue's name on it.
struct Destination {
  std::string server;
  int port = 0;
  std::string queue;
};

// A queue name ("queue" on the default scheduler or on `server`, or "queue@host" on
// another one) as a destination; nothing when the name cannot be a CUPS queue (empty,
// or with characters that CUPS forbids in names and that would change the request's
// resource path).
std::optional<Destination> parse_destination(const char *name, const char *server);

// The default scheduler, as the client configuration and CUPS_SERVER name it.
Destination default_server();

// The "printer-uri" of the destination's queue, and the resource its requests go to.
std::string printer_uri(const Destination &dest);
std::string queue_resource(const Destination &dest);

struct HttpCloser {
  void operator()(http_t *http) const;
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// Opens a connection to the destination's scheduler; null when it cannot be reached
// within the connect timeout. Every later wait on it fails after the I/O timeout.
Http connect(const Destination &dest);

struct IppDeleter {
  void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// A request for the destination's queue, with printer-uri and requesting-user-name.
Ipp new_queue_request(ipp_op_t op, const Destination &dest);

// Sends the request to the resource and returns the response when its status is a
// success, else null.
Ipp send(http_t *http, Ipp request, const std::string &resource);

// The spooler error for the last failed request of this thread.
SPLERR last_error();

}  // namespace spl

#endif
