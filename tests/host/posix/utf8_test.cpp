// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 encoder: every length at its edges, and what is no character.
#include "host/posix/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, EachCodePointGetsItsBytes) {
  struct Case {
    char32_t code_point;
    const char* bytes;
  };
  static constexpr Case kCases[] = {
      {0x0000, "\x00"},  // NUL is a character too
      {U'A', "A"},
      {0x007F, "\x7F"},
      {0x0080, "\xC2\x80"},  // first of two bytes
      {0x00F7, "\xC3\xB7"},  // ÷
      {0x07FF, "\xDF\xBF"},
      {0x0800, "\xE0\xA0\x80"},  // first of three bytes
      {0x2592, "\xE2\x96\x92"},  // ▒, the medium shade
      {0xD7FF, "\xED\x9F\xBF"},  // just below the surrogates
      {0xE000, "\xEE\x80\x80"},  // just above them
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},  // first of four bytes
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},  // the last code point
      // No characters: surrogate halves and numbers past U+10FFFF become U+FFFD.
      {0xD800, "\xEF\xBF\xBD"},
      {0xDBFF, "\xEF\xBF\xBD"},
      {0xDC00, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
      {0x7FFFFFFF, "\xEF\xBF\xBD"},
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.code_point));
    const std::string want = c.code_point == 0 ? std::string(1, '\0') : std::string(c.bytes);
    EXPECT_EQ(utf8::of(c.code_point), want);
  }
}

TEST(Utf8, AppendAddsToWhatIsThere) {
  std::string text = "7 ";
  utf8::append(text, 0x00F7);
  utf8::append(text, U' ');
  utf8::append(text, 0x1F600);
  EXPECT_EQ(text, "7 \xC3\xB7 \xF0\x9F\x98\x80");
}

}  // namespace
