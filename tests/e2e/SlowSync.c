// Loaded into the program with LD_PRELOAD, holds each fsync of a file in the
// folder SLOW_SYNC_FOLDER names: it makes the file SLOW_SYNC_MARK and waits
// until the test removes it (a minute at most), so that a test can change the
// settings file while the program is in the middle of writing it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int inSlowFolder(int fd)
{
    const char* folder = getenv("SLOW_SYNC_FOLDER");
    char link[64];
    char target[PATH_MAX];
    if (!folder)
        return 0;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0)
        return 0;
    target[length] = '\0';
    const size_t prefix = strlen(folder);
    return strncmp(target, folder, prefix) == 0 && target[prefix] == '/';
}

static void holdUntilReleased(void)
{
    const char* mark = getenv("SLOW_SYNC_MARK");
    if (!mark)
        return;
    const int made = open(mark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (made < 0)
        return;
    close(made);
    const struct timespec pause = {0, 10 * 1000 * 1000};
    for (int waited = 0; waited < 6000 && access(mark, F_OK) == 0; ++waited)
        nanosleep(&pause, NULL);
}

int fsync(int fd)
{
    static int (*next)(int);
    if (!next)
        next = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (inSlowFolder(fd))
        holdUntilReleased();
    return next(fd);
}
