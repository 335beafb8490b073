// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library opened at run time and its functions looked up by name.
//
// SDL2 (the window and the sound) and FreeType (the window's font) are opened
// with dlopen when first needed instead of being linked: linking them would
// make every start, in the terminal too, wait for the dozens of libraries they
// pull in. A library that is missing, or lacks a function, is a failure its
// user reports in words; nothing is called through a null pointer.
#pragma once

#include <type_traits>

namespace host {

class RuntimeLibrary {
 public:
  // Opens the library `soname` ("libSDL2-2.0.so.0"), binding all of its
  // symbols now. A library that cannot be opened, or an empty name, leaves
  // opened() false.
  explicit RuntimeLibrary(const char* soname);
  // The library stays open for the rest of the run (no dlclose): the
  // functions found in it may be kept, and exit handlers it registered may
  // still run its code.
  ~RuntimeLibrary() = default;
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // Whether the library was found and opened.
  bool opened() const { return handle_ != nullptr; }

  // Points fn at the library's function `name`. False, with fn null, when the
  // library is not open or has no such function.
  template <typename Fn>
  bool find(Fn*& fn, const char* name) const {
    static_assert(std::is_function_v<Fn>, "find() looks up functions");
    fn = reinterpret_cast<Fn*>(address_of(name));
    return fn != nullptr;
  }

 private:
  // The address of symbol `name` in this library only; nullptr when absent.
  void* address_of(const char* name) const;

  void* handle_ = nullptr;
};

}  // namespace host
