#include "system/SoundLibrary.h"

#include <dlfcn.h>

namespace {
template <typename Function> bool Resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}
} // namespace

std::optional<TSoundLibrary> LoadSoundLibrary(const char* name)
{
    // Never closed: the library's own threads may outlive any one context.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    TSoundLibrary library{};
    if (Resolve(handle, "ca_context_create", library.create) &&
        Resolve(handle, "ca_context_set_driver", library.setDriver) &&
        Resolve(handle, "ca_context_change_props", library.changeProps) &&
        Resolve(handle, "ca_context_open", library.open) &&
        Resolve(handle, "ca_context_play", library.play) &&
        Resolve(handle, "ca_context_cancel", library.cancel) &&
        Resolve(handle, "ca_context_destroy", library.destroy))
        return library;
    return std::nullopt;
}

const TSoundLibrary* SoundLibrary()
{
    static const std::optional<TSoundLibrary> library = LoadSoundLibrary("libcanberra.so.0");
    return library ? &*library : nullptr;
}
