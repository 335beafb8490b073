// SPDX-License-Identifier: GPL-3.0-or-later
// Opens shared libraries with dlopen and finds their symbols with dlsym.
#include "host/posix/runtime_library.h"

#include <dlfcn.h>

namespace host {

// No name, or an empty one, opens nothing: dlopen would hand back the
// program itself, whose symbols are everyone's.
RuntimeLibrary::RuntimeLibrary(const char* soname)
    : handle_(soname == nullptr || *soname == 0 ? nullptr : dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void* RuntimeLibrary::address_of(const char* name) const {
  // dlsym with a null handle would search the whole program (RTLD_DEFAULT)
  // and find a function of another library of the same name.
  if (handle_ == nullptr) return nullptr;
  return dlsym(handle_, name);
}

}  // namespace host
