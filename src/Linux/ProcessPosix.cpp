/*
 * Starts programs with posix_spawn and collects their exit status. All the public methods go
 * through start() and differ in who waits: runAndWait() polls up to a deadline, runToEnd() blocks,
 * and spawn() and startStreaming() leave the wait to a detached thread. In streaming, that thread
 * reads the child's stdout from a pipe, passes it on, then reaps the child and reports its status.
 * The thread and the returned handle share a Child, whose locks settle who may signal the process
 * and whether callbacks may still run.
 */
#include "Linux/ProcessPosix.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vanto {

namespace {

// Folds a raw wait status into one number: exit(3) gives 3, and death by SIGTERM gives 15. An exit
// status of 15 looks the same, so the number alone does not tell the two apart.
int statusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return WTERMSIG(raw);
    return -1;
}

// Starts the program with stdin and stderr on the null device and stdout on `outFd` (or the null
// device when it is -1). Returns the pid, or -1 with the error number in `err`.
pid_t start(const std::string& program, const std::vector<std::string>& args, int outFd, int closeFd,
            int& err) {
    // The array borrows the strings' own memory, so program and args must stay unchanged until the
    // spawn call returns. The first entry is the program itself, and the list must end with a null
    // pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate made on descriptor 1 does not inherit close-on-exec, so the child keeps its
    // stdout even though the pipe was opened with O_CLOEXEC.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&fa, closeFd);

    // The child starts with default signal handling, whatever this process catches or ignores.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const bool onPath = program.find('/') == std::string::npos;
    // These calls return the error number instead of setting errno. A name such as "ls" is
    // searched for on PATH, while "./ls" is used as given.
    err = (onPath ? posix_spawnp : posix_spawn)(&pid, program.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    return err == 0 ? pid : -1;
}

// Shared between the handle and the reader thread, so terminate() never signals a pid that was
// already reaped and reused, and no callback runs once the handle is gone (its owner may be too).
struct Child {
    // Guards reaped. It is separate from callbackLock so that terminate() need not wait for a
    // callback under way and can be called from inside one.
    std::mutex lock;
    pid_t pid = -1;
    bool reaped = false;
    std::mutex callbackLock;
    bool detached = false;
};

class RunningPosix final : public ProcessLauncher::Running {
public:
    explicit RunningPosix(std::shared_ptr<Child> c) : m_child(std::move(c)) {}
    // Must not run inside onOutput or onExit: the reader thread holds callbackLock during both,
    // and the mutex cannot be taken twice by one thread.
    ~RunningPosix() override {
        // Waits for a callback under way, then lets none follow.
        std::lock_guard g(m_child->callbackLock);
        m_child->detached = true;
    }
    void terminate() override {
        std::lock_guard g(m_child->lock);
        if (!m_child->reaped && m_child->pid > 0) ::kill(m_child->pid, SIGTERM);
    }

private:
    std::shared_ptr<Child> m_child;
};

} // namespace

// Polls every 50 ms and checks the child before the clock, so even a zero timeout looks once. With
// 0.12 s the looks fall near 0, 50, 100 and 150 ms, and the last one gives up. A failed start and
// a timeout both give nothing.
std::optional<int> ProcessPosix::runAndWait(const std::string& program, const std::vector<std::string>& args,
                                            Seconds timeout) {
    int err = 0;
    pid_t pid = start(program, args, -1, -1, err);
    if (pid < 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    for (;;) {
        int raw = 0;
        pid_t r = ::waitpid(pid, &raw, WNOHANG);
        if (r == pid) return statusOf(raw);
        if (r < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGTERM);
    // The child is still reaped after the signal, or it would stay a zombie. Its status is
    // dropped, even if it ended by itself just after the last look.
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

std::unique_ptr<ProcessLauncher::Running>
ProcessPosix::startStreaming(const std::string& program, const std::vector<std::string>& args,
                             std::function<void(std::string)> onOutput, std::function<void(int)> onExit,
                             std::string& error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    int err = 0;
    // The child writes to fds[1] and has no use for fds[0]. Our own copy of the write end is
    // closed straight after, since read() would never report the end while it stayed open.
    pid_t pid = start(program, args, fds[1], fds[0], err);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        error = std::strerror(err);
        return nullptr;
    }
    auto child = std::make_shared<Child>();
    child->pid = pid;
    // The thread owns a reference to Child, so the state outlives the handle. Both callbacks run
    // on this thread, not on the caller's.
    std::thread([child, fd = fds[0], onOutput = std::move(onOutput), onExit = std::move(onExit)] {
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                std::lock_guard g(child->callbackLock);
                // Once the handle is gone the output is still read and thrown away, so the child
                // does not block on a full pipe. A chunk ends wherever read() stopped, possibly in
                // the middle of a line or character.
                if (!child->detached) onOutput(std::string(buf, static_cast<std::size_t>(n)));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        ::close(fd);
        // Reached only when the pipe has ended or failed, so onExit comes after the last onOutput.
        int raw = 0;
        pid_t r;
        while ((r = ::waitpid(child->pid, &raw, 0)) < 0 && errno == EINTR) {
        }
        {
            std::lock_guard g(child->lock);
            child->reaped = true;
        }
        std::lock_guard g(child->callbackLock);
        if (!child->detached) onExit(r == child->pid ? statusOf(raw) : -1);
    }).detach();
    return std::make_unique<RunningPosix>(child);
}

std::optional<int> ProcessPosix::runToEnd(const std::string& program, const std::vector<std::string>& args) {
    int err = 0;
    pid_t pid = start(program, args, -1, -1, err);
    if (pid < 0) return std::nullopt;
    int raw = 0;
    pid_t r;
    // Only an interrupted wait is repeated; another error leaves r at -1 and gives nothing.
    while ((r = ::waitpid(pid, &raw, 0)) < 0 && errno == EINTR) {
    }
    if (r != pid) return std::nullopt;
    return statusOf(raw);
}

// True means only that the program started; its exit status is not reported.
bool ProcessPosix::spawn(const std::string& program, const std::vector<std::string>& args) {
    int err = 0;
    pid_t pid = start(program, args, -1, -1, err);
    if (pid < 0) return false;
    // Reap it when it ends, so no zombie is left behind.
    std::thread([pid] {
        int raw = 0;
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace vanto
