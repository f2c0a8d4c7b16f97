// peak-memory-of PROGRAM [ARGUMENT...]: runs the program, its output thrown away, and
// prints its peak resident memory as "VmHWM: N kB"; exits with the program's status.
//
// The figure is wait4's ru_maxrss, which also counts the pages the child shared with
// its parent until it started the program: run from this small program rather than from
// a benchmark that holds megabytes, that share is this program's own few pages.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: peak-memory-of PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return 1;
    std::printf("VmHWM: %ld kB\n", usage.ru_maxrss);
    return WEXITSTATUS(status);
}
