// SPDX-License-Identifier: GPL-3.0-or-later
// Latin letters without their marks: the Latin-1 letters, Latin Extended-A
// (the letters of Central and Eastern Europe, Turkish, Maltese, Welsh), the
// Romanian comma letters, pinyin's tones and Vietnamese.
#include "platform/unaccented.h"

#include <cstddef>

#include "platform/cp437.h"

namespace cp437 {
namespace {

// U+00C0-U+00FF, one entry each (× and ÷ are no letters).
constexpr std::string_view kLatin1[64] = {
    "A", "A", "A", "A", "A", "A", "Ae", "C", "E", "E", "E", "E", "I", "I", "I",  "I",  // ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "Th", "ss",  // ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",  // àáâãäåæçèéêëìíîï
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",  // ðñòóôõö÷øùúûüýþÿ
};

// U+0100-U+017F, one entry each.
constexpr std::string_view kExtendedA[128] = {
    "A", "a", "A",  "a",  "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",  // ĀāĂăĄąĆćĈĉĊċČčĎď
    "D", "d", "E",  "e",  "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",  // ĐđĒēĔĕĖėĘęĚěĜĝĞğ
    "G", "g", "G",  "g",  "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",  // ĠġĢģĤĥĦħĨĩĪīĬĭĮį
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",  // İıĲĳĴĵĶķĸĹĺĻļĽľĿ
    "l", "L", "l",  "N",  "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",  // ŀŁłŃńŅņŇňŉŊŋŌōŎŏ
    "O", "o", "Oe", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",  // ŐőŒœŔŕŖŗŘřŚśŜŝŞş
    "S", "s", "T",  "t",  "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",  // ŠšŢţŤťŦŧŨũŪūŬŭŮů
    "U", "u", "U",  "u",  "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",  // ŰűŲųŴŵŶŷŸŹźŻżŽžſ
};

// A run of code points that alternate a capital and its small letter, all
// of one plain letter pair.
struct Pairs {
  char32_t first, last;
  std::string_view capital, small;
};

constexpr Pairs kPairs[] = {
    {U'\u0218', U'\u0219', "S", "s"},  // Șș
    {U'\u021A', U'\u021B', "T", "t"},  // Țț
    {U'\u01A0', U'\u01A1', "O", "o"},  // Ơơ
    {U'\u01AF', U'\u01B0', "U", "u"},  // Ưư
    {U'\u01CD', U'\u01CE', "A", "a"},  // Ǎǎ
    {U'\u01CF', U'\u01D0', "I", "i"},  // Ǐǐ
    {U'\u01D1', U'\u01D2', "O", "o"},  // Ǒǒ
    {U'\u01D3', U'\u01DC', "U", "u"},  // ǓǔǕǖǗǘǙǚǛǜ
    {U'\u1EA0', U'\u1EB7', "A", "a"},  // Ạạ … Ặặ
    {U'\u1EB8', U'\u1EC7', "E", "e"},  // Ẹẹ … Ệệ
    {U'\u1EC8', U'\u1ECB', "I", "i"},  // Ỉỉ Ịị
    {U'\u1ECC', U'\u1EE3', "O", "o"},  // Ọọ … Ợợ
    {U'\u1EE4', U'\u1EF1', "U", "u"},  // Ụụ … Ựự
    {U'\u1EF2', U'\u1EF9', "Y", "y"},  // Ỳỳ … Ỹỹ
};

}  // namespace

std::string_view unaccented(char32_t u) {
  if (u >= 0xC0 && u <= 0xFF) return kLatin1[u - 0xC0];
  if (u >= 0x100 && u <= 0x17F) return kExtendedA[u - 0x100];
  if (u == U'\u1E9E') return "SS";  // ẞ
  for (const Pairs& p : kPairs)
    if (u >= p.first && u <= p.last) return (u - p.first) % 2 == 0 ? p.capital : p.small;
  return {};
}

int typed_bytes(char32_t u, unsigned char (&out)[2]) {
  if (u >= 0x20 && u < 0x7F) {
    out[0] = static_cast<unsigned char>(u);
    return 1;
  }
  if (u < 0x80) return 0;  // a control character
  if (const int byte = from_unicode(u); byte > 0) {
    out[0] = static_cast<unsigned char>(byte);
    return 1;
  }
  const std::string_view plain = unaccented(u);
  int n = 0;
  for (const char c : plain) out[n++] = static_cast<unsigned char>(c);
  return n;
}

}  // namespace cp437
