// Loaded into the program with LD_PRELOAD, holds each player thread of the
// sound library's ALSA backend on its way out: once it has taken itself off
// its context's list, until the library has closed a backend after that (ten
// seconds at most, time for the test to end the program); the close then
// waits for the thread to be out of the backend's code (two seconds at most). A thread that returns
// into a backend unloaded meanwhile then does so every time, rather than now and then.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static atomic_int backendsClosed;
static atomic_int playersHeld;
static _Thread_local int inPlayer;

// Polls until `done` returns true, `seconds` at most.
static void waitUntil(int (*done)(int), int since, int seconds)
{
    const struct timespec pause = {0, 1000 * 1000};
    for (int waited = 0; waited < seconds * 1000 && !done(since); ++waited)
        nanosleep(&pause, NULL);
}

static int closedSince(int closed)
{
    return atomic_load(&backendsClosed) != closed;
}

static int noPlayerHeld(int unused)
{
    (void)unused;
    return atomic_load(&playersHeld) == 0;
}

static int calledFrom(const void* caller, const char* library)
{
    Dl_info info;
    return dladdr(caller, &info) && info.dli_fname && strstr(info.dli_fname, library);
}

struct Start
{
    void* (*routine)(void*);
    void* argument;
};

static void* startPlayer(void* started)
{
    const struct Start start = *(struct Start*)started;
    free(started);
    inPlayer = 1;
    void* const result = start.routine(start.argument);
    if (!inPlayer)
        atomic_fetch_sub(&playersHeld, 1);
    return result;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                   void* argument)
{
    static int (*next)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    if (!next)
        next = (int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*))dlsym(
            RTLD_NEXT, "pthread_create");
    if (calledFrom(__builtin_return_address(0), "/libcanberra-alsa")) {
        struct Start* start = malloc(sizeof *start);
        if (start) {
            *start = (struct Start){routine, argument};
            return next(thread, attributes, startPlayer, start);
        }
    }
    return next(thread, attributes, routine, argument);
}

// A player locks the sound library's mutex once, to leave its context's list.
int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    // Other libraries unlock before this one's constructors could run.
    static int (*next)(pthread_mutex_t*);
    if (!next)
        next = (int (*)(pthread_mutex_t*))dlsym(RTLD_NEXT, "pthread_mutex_unlock");
    const int result = next(mutex);
    if (inPlayer && calledFrom(__builtin_return_address(0), "/libcanberra.so")) {
        inPlayer = 0;
        atomic_fetch_add(&playersHeld, 1);
        waitUntil(closedSince, atomic_load(&backendsClosed), 10);
    }
    return result;
}

int lt_dlclose(void* handle)
{
    // The sound library loads libltdl privately: RTLD_NEXT does not see it.
    static int (*next)(void*);
    if (!next)
        next = (int (*)(void*))dlsym(dlopen("libltdl.so.7", RTLD_LAZY | RTLD_NOLOAD), "lt_dlclose");
    const int result = next(handle);
    atomic_fetch_add(&backendsClosed, 1);
    waitUntil(noPlayerHeld, 0, 2);
    return result;
}
