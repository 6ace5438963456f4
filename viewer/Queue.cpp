// Module Queue: the escape store as a singly linked list with heap copies of the
// entries, so that an entry of any length is kept whole.
#include "Queue.h"

#include <cstdlib>
#include <cstring>

namespace {

struct ESC {
  char *str;  // NUL-terminated heap copy, owned by the node; entries hold no NUL
  ESC *next;  // the newer neighbour; null in the newest node
};

ESC *head = nullptr;  // the oldest node, taken out next; null when empty
ESC *tail = nullptr;  // the newest node; null when empty

}  // namespace

void init_queue() {
  std::string discard;
  while (head != nullptr) dequeue(discard);
}

// malloc rather than new: a failed allocation must come back as a result, not as
// an exception through the reader thread.
int enqueue(std::string_view buf) {
  ESC *node = static_cast<ESC *>(malloc(sizeof(ESC)));
  if (node == nullptr) return 0;
  node->next = nullptr;
  node->str = static_cast<char *>(malloc(buf.size() + 1));
  if (node->str == nullptr) {
    free(node);
    return 0;
  }
  memcpy(node->str, buf.data(), buf.size());
  node->str[buf.size()] = '\0';
  if (tail == nullptr) {
    head = node;
  } else {
    tail->next = node;
  }
  tail = node;
  return 1;
}

std::string &dequeue(std::string &buf) {
  buf.clear();
  if (head == nullptr) return buf;
  ESC *oldest = head;
  buf.assign(oldest->str);
  head = oldest->next;
  if (head == nullptr) tail = nullptr;
  free(oldest->str);
  free(oldest);
  return buf;
}
