// The name a document gets in CUPS, made from the caller's title.
#ifndef PELORIN_SPL_JOB_NAME_H
#define PELORIN_SPL_JOB_NAME_H

#include <string>

namespace spl {

// IPP names hold at most 255 bytes.
constexpr size_t kMaxJobNameBytes = 255;

// The title with each control character replaced by a space (the scheduler cuts a job
// name at a line feed when it restarts), cut to kMaxJobNameBytes without splitting a
// UTF-8 sequence. A null title gives the empty name.
std::string job_name(const char *title);

}  // namespace spl

#endif
