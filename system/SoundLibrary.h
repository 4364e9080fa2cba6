#pragma once

#include <canberra.h>

// The sound library's functions, looked up when the first sound is asked for
// rather than linked: most runs never play one, and loading the library and
// its dependencies would cost every start.
struct TSoundLibrary
{
    decltype(&ca_context_create) create;
    decltype(&ca_context_set_driver) setDriver;
    decltype(&ca_context_change_props) changeProps;
    decltype(&ca_context_open) open;
    decltype(&ca_context_play) play;
    decltype(&ca_context_cancel) cancel;
    decltype(&ca_context_destroy) destroy;
};

// The library, loaded on the first call and kept for the rest of the run;
// null when it is not installed or lacks a function.
const TSoundLibrary* SoundLibrary();

// Where the library is looked for; tests point it at one that does not exist.
inline const char* SoundLibraryName = "libcanberra.so.0";
