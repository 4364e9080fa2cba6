#pragma once

#include <canberra.h>
#include <optional>

// The sound library's functions, looked up when the first sound is asked for
// rather than linked: most runs never play one, and loading the library and
// its dependencies would cost every start.
struct SoundLibrary
{
    decltype(&ca_context_create) create;
    decltype(&ca_context_change_props) changeProps;
    decltype(&ca_context_open) open;
    decltype(&ca_context_play) play;
    decltype(&ca_context_cancel) cancel;
    decltype(&ca_context_destroy) destroy;
};

// The functions of the library of that name; empty when it cannot be loaded or
// lacks one. A loaded library stays for the rest of the run.
std::optional<SoundLibrary> loadSoundLibrary(const char* name);

// The system's sound library, loaded on the first call; null when it is missing.
const SoundLibrary* soundLibrary();

// Opens the context as `library.open` does, and keeps the backend it loads for
// the rest of the run: destroying the context unloads its backend, whose
// player threads can still be on their way out of its code (ALSA's are).
int openKeepingBackend(const SoundLibrary& library, ca_context* context);
