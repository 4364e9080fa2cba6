#include "system/SoundLibrary.h"

#include <dlfcn.h>

namespace {
template <typename Function> bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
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
    static const std::optional<SoundLibrary> library = loadSoundLibrary("libcanberra.so.0");
    return library ? &*library : nullptr;
}
