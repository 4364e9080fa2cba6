/*
 * Loads the sound library at run time and keeps it loaded, together with the backend it brings in.
 * soundLibrary() fills the function table once through loadSoundLibrary() and hands out a pointer
 * to that one copy. openKeepingBackend() opens a context through the table and finds the backend
 * by comparing the loaded objects before and after.
 */
#include "system/SoundLibrary.h"

#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace {
template <typename Function> bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// The file names of the shared objects loaded now, sorted.
std::vector<std::string> loadedObjects()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            // Zero lets the walk go on to the next object; another value would end it here.
            return 0;
        },
        &names);
    // openKeepingBackend() looks names up here by binary search, which needs this order.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

std::optional<SoundLibrary> loadSoundLibrary(const char* name)
{
    // Never closed: the library's own threads may outlive any one context.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    SoundLibrary library{};
    if (resolve(handle, "ca_context_create", library.create) &&
        resolve(handle, "ca_context_change_props", library.changeProps) &&
        resolve(handle, "ca_context_open", library.open) &&
        resolve(handle, "ca_context_play", library.play) &&
        resolve(handle, "ca_context_cancel", library.cancel) &&
        resolve(handle, "ca_context_destroy", library.destroy))
        return library;
    return std::nullopt;
}

const SoundLibrary* soundLibrary()
{
    // Initialised once, even with several threads calling; a failed load is remembered too and not
    // tried again.
    static const std::optional<SoundLibrary> library = loadSoundLibrary("libcanberra.so.0");
    return library ? &*library : nullptr;
}

int openKeepingBackend(const SoundLibrary& library, ca_context* context)
{
    const std::vector<std::string> before = loadedObjects();
    const int result = library.open(context);
    // A handle of our own, never closed, on each object the open brought in.
    for (const std::string& name : loadedObjects())
        if (!name.empty() && !std::binary_search(before.begin(), before.end(), name))
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return result;
}
