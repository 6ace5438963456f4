// The shell's own boxes (start-up failures, the help error) all have the desktop as
// parent, window id 1 and the style MB_OK | MB_MOVEABLE; this checks that exactly one
// such box was shown, with its text, caption and owner.
#ifndef PELORIN_TESTS_SHELL_BOX_H
#define PELORIN_TESTS_SHELL_BOX_H

#include <gtest/gtest.h>

#include <string>

#include "pm/internal/core.h"

inline void expect_one_shell_box(const std::string &text, const std::string &caption, HWND owner) {
  auto boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, text);
  EXPECT_EQ(boxes[0].caption, caption);
  EXPECT_EQ(boxes[0].parent, HWND_DESKTOP);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].id, 1u);
  EXPECT_EQ(boxes[0].style, static_cast<ULONG>(MB_OK | MB_MOVEABLE));
}

#endif
