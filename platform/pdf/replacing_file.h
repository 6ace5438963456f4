// A file written beside its destination under a temporary name and renamed over the
// destination only once it is complete and on disk, so that readers see either the old
// file or the whole new one, and a failed write leaves nothing behind.
#ifndef PELORIN_PDF_REPLACING_FILE_H
#define PELORIN_PDF_REPLACING_FILE_H

#include <QIODevice>
#include <string>

#include "dos/doscalls.h"

namespace pdf {

class ReplacingFile final : public QIODevice {
 public:
  ReplacingFile() = default;
  ~ReplacingFile() override;  // discards what is not committed

  // Creates the temporary file for destination `path` and opens the device for
  // writing. NO_ERROR, or why the directory takes no new file.
  APIRET create(const std::string &path);
  // Writes out what is buffered, syncs it to disk and renames it over the
  // destination. On failure the temporary file is removed. Once only.
  APIRET commit();
  // Removes the temporary file. Harmless when nothing is there.
  void discard();
  // The first write failure so far, NO_ERROR when none.
  APIRET error() const { return error_; }
  const std::string &temporary_path() const { return temp_; }

 protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 len) override;

 private:
  bool flush_buffer();
  void fail(int err);

  int fd_ = -1;
  std::string path_, temp_;
  std::string buffer_;
  APIRET error_ = NO_ERROR;
};

// The error code for a failed file operation's errno.
APIRET file_error(int err);

}  // namespace pdf

#endif
