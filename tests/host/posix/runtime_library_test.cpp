// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time library loader: a library that is there gives working
// functions; a missing library or function gives a null pointer and false.
#include "host/posix/runtime_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using StrlenFn = std::size_t(const char*);

// What a pointer holds before a look-up, so that a failure is seen to clear it.
std::size_t before_look_up(const char*) { return 0; }

TEST(RuntimeLibrary, FindsOnlyWhatTheNamedLibraryHas) {
  struct Case {
    const char* soname;
    const char* symbol;
    bool opened;
    bool found;
  };
  static constexpr Case kCases[] = {
      {"libc.so.6", "strlen", true, true},
      {"libc.so.6", "sw_no_such_function", true, false},
      {"libc.so.6", "", true, false},
      // strlen is in the program already: a missing library must not find
      // it there (dlsym with no handle searches the whole program).
      {"libshirewise-no-such-library.so.0", "strlen", false, false},
      {"/no/such/dir/libc.so.6", "strlen", false, false},
      // No name is no library, though dlopen would give the program itself.
      {"", "strlen", false, false},
      {nullptr, "strlen", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.soname != nullptr ? c.soname : "(no name)") + " / " + c.symbol);
    const host::RuntimeLibrary lib(c.soname);
    EXPECT_EQ(lib.opened(), c.opened);
    StrlenFn* fn = before_look_up;
    EXPECT_EQ(lib.find(fn, c.symbol), c.found);
    EXPECT_EQ(fn != nullptr, c.found) << "a failed look-up must leave the pointer null";
    if (fn != nullptr) {
      EXPECT_EQ(fn("shire"), 5u);
    }
  }
}

TEST(RuntimeLibrary, AFileThatIsNoLibraryFailsToOpen) {
  const std::string path = ::testing::TempDir() + "sw_not_a_library.so";
  std::ofstream(path) << "this is text, not a shared object\n";
  const host::RuntimeLibrary lib(path.c_str());
  EXPECT_FALSE(lib.opened());
  StrlenFn* fn = before_look_up;
  EXPECT_FALSE(lib.find(fn, "strlen"));
  EXPECT_EQ(fn, nullptr);
  std::remove(path.c_str());
}

TEST(RuntimeLibrary, AFunctionFoundIsTheLibrarysOwn) {
  const host::RuntimeLibrary libm("libm.so.6");
  ASSERT_TRUE(libm.opened());
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(libm.find(cosine, "cos"));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_DOUBLE_EQ(cosine(3.141592653589793), -1.0);
}

}  // namespace
