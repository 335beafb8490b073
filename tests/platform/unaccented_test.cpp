// SPDX-License-Identifier: GPL-3.0-or-later
// Latin letters without their marks: each range's first and last letter,
// the letters written with two, and the neighbours that are no such letters.
#include "platform/unaccented.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UnaccentedTest, LatinLettersGiveThePlainLettersTheyAreWrittenWith) {
  struct Case {
    char32_t u;
    const char* plain;
  };
  const Case cases[] = {
      {U'\u00BF', ""},   {U'\u00C0', "A"},  {U'\u00C6', "Ae"}, {U'\u00D7', ""},  {U'\u00D8', "O"},  {U'\u00DE', "Th"},
      {U'\u00DF', "ss"}, {U'\u00E6', "ae"}, {U'\u00F1', "n"},  {U'\u00F7', ""},  {U'\u00FF', "y"},  {U'\u0100', "A"},
      {U'\u0131', "i"},  {U'\u0132', "IJ"}, {U'\u0141', "L"},  {U'\u0142', "l"}, {U'\u0152', "Oe"}, {U'\u0153', "oe"},
      {U'\u0161', "s"},  {U'\u017F', "s"},  {U'\u0180', ""},   {U'\u0218', "S"}, {U'\u021B', "t"},  {U'\u01B0', "u"},
      {U'\u01DC', "u"},  {U'\u1E9E', "SS"}, {U'\u1EA0', "A"},  {U'\u1EA1', "a"}, {U'\u1EF9', "y"},  {U'\u1EFA', ""},
      {U'a', ""},        {U'\u03BB', ""},   {U'\u0301', ""},   {U'\u20AC', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(cp437::unaccented(c.u)), c.plain) << "U+" << std::hex << static_cast<unsigned>(c.u);
}

TEST(UnaccentedTest, ATypedCharacterGivesItsCodePage437ByteElseItsPlainLetters) {
  struct Case {
    char32_t u;
    std::string bytes;
  };
  const Case cases[] = {
      {U'a', "a"},         {U'\u00E9', "\x82"},  // é is in code page 437
      {U'\u00DF', "\xE1"},                       // ß too
      {U'\u2591', "\xB0"},                       // a shade, no letter
      {U'\u0142', "l"},                          // ł is not
      {U'\u0153', "oe"},                         // œ: two letters
      {U'\u20AC', ""},                           // €: neither
      {U'\u0007', ""},                           // a control character
      {U'\u0085', ""},                           // a control character of Latin-1
  };
  for (const Case& c : cases) {
    unsigned char out[2];
    const int n = cp437::typed_bytes(c.u, out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n)), c.bytes)
        << "U+" << std::hex << static_cast<unsigned>(c.u);
  }
}

}  // namespace
