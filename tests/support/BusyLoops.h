#pragma once
// A machine under load: busy loops on the processor that the program's own thread runs on,
// which it then shares with them, as with a build or a virus scan beside it. The program's
// thread keeps to that processor while the loops run.
//
//   test::BusyLoops load(4);   // four loops, ended when load goes

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace dd::test {

class BusyLoops {
  public:
    explicit BusyLoops(int count) {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0)
                for (;;) {
                }
            if (pid > 0) loops_.push_back(pid);
        }
    }
    ~BusyLoops() {
        for (const pid_t pid : loops_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        sched_setaffinity(0, sizeof before_, &before_);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

  private:
    cpu_set_t before_;
    std::vector<pid_t> loops_;
};

}  // namespace dd::test
