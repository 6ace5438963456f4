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
  bool default_server = false;  // the scheduler that the client configuration names
  bool encrypted = false;       // reached over TLS (an ipps:// address)
};

// A queue as a user names it, as a destination: "queue" on the default scheduler or
// on `server`, "queue@host[:port]" on another one, or the queue's address
// "ipp://host[:port]/printers/queue" (or ipps://). Nothing, with the thread's error
// saying why, when the name cannot be a CUPS queue (empty, or with characters that
// CUPS forbids in names and that would change the request's resource path) or the
// address is not an IPP queue's.
std::optional<Destination> parse_destination(const char *name, const char *server);

// The default scheduler, as the client configuration and CUPS_SERVER name it.
Destination default_server();

// The "printer-uri" of the destination's queue, and the resource its requests go to.
std::string printer_uri(const Destination &dest);
std::string queue_resource(const Destination &dest);

// The scheduler's address as a user would type it: "host:port" ("[v6address]:port")
// or the socket path.
std::string address(const Destination &dest);

struct HttpCloser {
  void operator()(http_t *http) const;
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// Opens a connection to the destination's scheduler; null when it cannot be reached
// within the connect timeout (the thread's error says so). Every later wait on it,
// a write included, fails after the I/O timeout without progress.
Http connect(const Destination &dest);

struct IppDeleter {
  void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// A request for the destination's queue, with printer-uri and requesting-user-name.
Ipp new_queue_request(ipp_op_t op, const Destination &dest);

// Sends the request for the destination's queue and returns the response when its
// status is a success; else null, with the thread's error saying why.
Ipp send(http_t *http, Ipp request, const Destination &dest);

// Reads the response to a request whose data was streamed on the connection; null on
// failure, with the thread's error saying why.
Ipp response(http_t *http, const Destination &dest);

// The calling thread's last failure, for SplQueryLastError: a code and a sentence
// that names the queue or scheduler concerned.
void set_error(SPLERR code, std::string text);

// The code of the thread's last failure, left in place for SplQueryLastError.
SPLERR error_code();

// No progress on a connection for this long fails what waits for it: long enough for a
// loaded machine or a remote scheduler, short enough that a print job on a hung
// scheduler fails while its user still waits for it.
constexpr double kIoTimeoutSeconds = 5.0;

// Records why the connection failed, from its error (or the errno of a write of ours
// on it): the scheduler stopped answering, or the connection was lost. Returns the
// code recorded.
SPLERR set_connection_error(http_t *http, const Destination &dest);
SPLERR set_connection_error(const Destination &dest, int err);

// Records why the scheduler did not accept a request (cupsLastError): no such queue,
// not accepting jobs, or another refusal in the scheduler's words.
SPLERR set_request_error(http_t *http, const Destination &dest);

// "queue 'name'" with where it lives when that is not the default scheduler.
std::string queue_words(const Destination &dest);

}  // namespace spl

#endif
