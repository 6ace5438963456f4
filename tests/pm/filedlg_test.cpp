// The file dialog on the headless core: what it checks of its caller, what the display
// is asked to show, and what comes back: the proposed file accepted as an absolute
// path, a cancel, a chosen path that does not fit.
#include <cstring>
#include <filesystem>
#include <memory>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"
#include "pm/pmstddlg.h"
#include "pmtest.h"

namespace {

// Answers as the user who typed `answer` (empty: who pressed Cancel), and keeps what it
// was asked to show.
class AnsweringDriver : public pm::Driver {
 public:
  explicit AnsweringDriver(std::string answer) : answer_(std::move(answer)) {}
  // Records the whole request before answering, so even a cancel leaves `asked` to be checked.
  // Returning false stands for Cancel and leaves `r.file` as proposed, while true writes the typed
  // answer into `r.file`.
  bool file_dialog(pm::FileDialogRequest &r) override {
    asked = r;
    if (answer_.empty()) return false;
    r.file = answer_;
    return true;
  }
  // Value-initialised, so every field stays empty until the display is asked.
  pm::FileDialogRequest asked{};

 private:
  std::string answer_;
};

class FileDialog : public PmTest {
 protected:
  // Reinstalls a plain `pm::Driver` before the base teardown, so an `AnsweringDriver` installed by
  // one test does not answer in the next.
  void TearDown() override {
    pm::install_driver(std::make_unique<pm::Driver>());
    PmTest::TearDown();
  }
  // `strcpy` does no length check, so `proposed` must fit in `szFullFile`. `cbSize` is set right
  // here, and callers that test short records overwrite it afterwards.
  static FILEDLG dialog(ULONG fl, const char *proposed) {
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = fl;
    std::strcpy(fd.szFullFile, proposed);
    return fd;
  }
};

TEST_F(FileDialog, RefusesWhatItCannotShow) {
  struct Case {
    const char *what;
    ULONG cb, fl;
  } cases[] = {
      {"short record", sizeof(FILEDLG) - 1, FDS_SAVEAS_DIALOG},
      {"neither open nor save", sizeof(FILEDLG), FDS_CENTER},
      {"both open and save", sizeof(FILEDLG), FDS_OPEN_DIALOG | FDS_SAVEAS_DIALOG},
  };
  for (const Case &c : cases) {
    FILEDLG fd = dialog(c.fl, "report.pdf");
    // Set after `dialog()` so that the short-record case really passes one byte less than
    // `FILEDLG`.
    fd.cbSize = c.cb;
    EXPECT_FALSE(WinFileDlg(HWND_DESKTOP, 0, &fd)) << c.what;
    EXPECT_EQ(fd.lReturn, LONG(DID_ERROR)) << c.what;
    EXPECT_EQ(fd.lSRC, FDS_ERR_INVALID_PARAMETER) << c.what;
    EXPECT_EQ(WinGetLastError(hab), ERRORID(PMERR_INVALID_PARAMETER)) << c.what;
  }
  // Filling all of `szFullFile` with 'x' leaves no terminating zero, and the call is expected to
  // refuse it rather than read past the field.
  FILEDLG unterminated = dialog(FDS_SAVEAS_DIALOG, "");
  std::memset(unterminated.szFullFile, 'x', sizeof unterminated.szFullFile);
  EXPECT_FALSE(WinFileDlg(HWND_DESKTOP, 0, &unterminated));
  EXPECT_FALSE(WinFileDlg(HWND_DESKTOP, 0, nullptr));
}

TEST_F(FileDialog, WithoutADisplayTheProposedFileIsChosenAsAnAbsolutePath) {
  // Taken once, because relative proposals resolve against it: "out/../Annual report.pdf" becomes
  // cwd + "/Annual report.pdf", while an absolute one is returned as given.
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    const char *proposed;
    LONG reply;
    std::string chosen;
  } cases[] = {
      {"report.pdf", DID_OK, cwd + "/report.pdf"},
      {"out/../Annual report.pdf", DID_OK, cwd + "/Annual report.pdf"},
      {"/tmp/x.pdf", DID_OK, "/tmp/x.pdf"},
      {"", DID_CANCEL, ""},
  };
  for (const Case &c : cases) {
    FILEDLG fd = dialog(FDS_SAVEAS_DIALOG | FDS_CENTER, c.proposed);
    // Even the empty proposal returns TRUE with `FDS_SUCCESSFUL`, and only `lReturn`
    // (`DID_CANCEL`) tells it apart from an accepted file.
    EXPECT_TRUE(WinFileDlg(HWND_DESKTOP, 0, &fd)) << c.proposed;
    EXPECT_EQ(fd.lReturn, c.reply) << c.proposed;
    EXPECT_EQ(fd.lSRC, FDS_SUCCESSFUL) << c.proposed;
    EXPECT_EQ(fd.szFullFile, c.chosen) << c.proposed;
  }
}

TEST_F(FileDialog, TheDisplayIsAskedWithTheCallersTextsAndItsAnswerComesBack) {
  HWND owner = make_window();
  struct Case {
    std::string answer;
    BOOL result;
    LONG reply, src;
    std::string file_after;
  } cases[] = {
      {"/home/u/Documents/chosen.pdf", TRUE, DID_OK, FDS_SUCCESSFUL, "/home/u/Documents/chosen.pdf"},
      {"", TRUE, DID_CANCEL, FDS_SUCCESSFUL, "/proposed/report.pdf"},
      {"/" + std::string(CCHMAXPATH, 'd') + "/x.pdf", FALSE, DID_ERROR, FDS_ERR_PATH_TOO_LONG, "/proposed/report.pdf"},
  };
  // In the third case the answer is CCHMAXPATH + 7 characters and cannot fit, so the call fails
  // with `FDS_ERR_PATH_TOO_LONG` and `szFullFile` keeps the proposal; a cancel also keeps it.
  for (const Case &c : cases) {
    // Ownership moves to `install_driver`, and the raw pointer is kept only to read what the
    // display was asked.
    auto answering = std::make_unique<AnsweringDriver>(c.answer);
    AnsweringDriver *d = answering.get();
    pm::install_driver(std::move(answering));
    FILEDLG fd = dialog(FDS_SAVEAS_DIALOG, "/proposed/report.pdf");
    // The PSZ fields take a non-const pointer, and the cast lets string literals be passed.
    fd.pszTitle = const_cast<PSZ>("Save as PDF");
    fd.pszOKButton = const_cast<PSZ>("Save");
    fd.pszIType = const_cast<PSZ>("PDF documents (*.pdf)");
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner, &fd), c.result) << c.answer;
    EXPECT_EQ(fd.lReturn, c.reply) << c.answer;
    EXPECT_EQ(fd.lSRC, c.src) << c.answer;
    EXPECT_EQ(fd.szFullFile, c.file_after) << c.answer;
    // Each case expects the same request, because the driver records it before answering.
    // `asked.file` is the proposed path, not the answer.
    EXPECT_EQ(d->asked.owner, owner);
    EXPECT_TRUE(d->asked.save);
    EXPECT_EQ(d->asked.title, "Save as PDF");
    EXPECT_EQ(d->asked.ok_button, "Save");
    EXPECT_EQ(d->asked.type, "PDF documents (*.pdf)");
    EXPECT_EQ(d->asked.file, "/proposed/report.pdf");
  }
}

}  // namespace
