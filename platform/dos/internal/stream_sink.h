// What stands behind a stream of DosOpenStream: a file that is replaced only when the
// stream is closed, a device or FIFO written directly, or a raw print job.
#ifndef PELORIN_DOS_INTERNAL_STREAM_SINK_H
#define PELORIN_DOS_INTERNAL_STREAM_SINK_H

#include <cstddef>
#include <memory>

namespace dos {

class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Writes all of buf; false, with errno set, when that failed.
  virtual bool write(const char *buf, size_t size) = 0;
  // Makes what was written final (the file takes its name, the job is ended) and
  // releases the sink; false, with errno set, when that failed, and then nothing of
  // it stays.
  virtual bool finish() = 0;
  // Releases the sink and drops what was written, as far as the sink can.
  virtual void abandon() = 0;
};

// The file or special file `name` for writing, as fopen's mode "w" would give it;
// null with errno set on failure.
//  - An existing FIFO, device or other special file is opened for writing as it is.
//    Opening waits for a FIFO's reader for a few seconds at most (ENXIO then).
//  - A regular file, existing or not, is written as a new file in its directory that
//    takes the name only at finish(), so that the old content (or no file) stays
//    until the whole new content is there, and stays if anything fails or the
//    process ends before. An existing file's mode and owner carry over. Where no
//    such file can be made (the directory is not writable, the file system cannot,
//    the file has other hard links, or its owner cannot be given to a new file), the
//    file is written in place and emptied again, or removed if it was new, when the
//    writing fails or is abandoned.
std::unique_ptr<StreamSink> open_file_sink(const char *name);

// A raw print job to the default queue, named after the device; null with errno set
// (ENODEV when there is no default queue, EIO for other failures, whose words the
// spooler's last error has).
std::unique_ptr<StreamSink> open_printer_sink(const char *device);

}  // namespace dos

#endif
