// Programs started by tests and benchmarks: posix_spawn, never a shell, with the
// standard handles that the caller names, and waiting for their end.
#ifndef PELORIN_TESTS_CHILD_PROCESS_H
#define PELORIN_TESTS_CHILD_PROCESS_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

// Standard input, output and error of a started program: a descriptor of the caller's
// to take, or -1 to share the caller's own.
struct StdHandles {
  int in = -1;
  int out = -1;
  int err = -1;
};

// Starts args[0] (a path, or a name looked up on PATH) with the arguments args and
// no descriptor of the caller's but its standard handles; its process id, or -1 when
// it could not start.
inline pid_t spawn_program(std::vector<std::string> args, StdHandles handles = {}) {
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (handles.in != -1) posix_spawn_file_actions_adddup2(&actions, handles.in, 0);
  if (handles.out != -1) posix_spawn_file_actions_adddup2(&actions, handles.out, 1);
  if (handles.err != -1) posix_spawn_file_actions_adddup2(&actions, handles.err, 2);
  // Only those: a child that outlives its start (a scheduler, a server) and held a
  // test's pipe would keep the pipe's reader from ever seeing its end.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a started program; its exit status, or -1 when it did not exit normally.
inline int wait_program(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program to its end, its output discarded; its exit status (-1 as above).
inline int run_program(std::vector<std::string> args) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int status = wait_program(spawn_program(std::move(args), {.out = null}));
  close(null);
  return status;
}

#endif
