// SPDX-License-Identifier: GPL-3.0-or-later
// Latin letters without their marks, for the names the records keep.
//
// The hall-of-fame tables keep names of the printable ASCII characters
// (32-126). A child who types a letter with a mark (é, ü, ñ, ł) or a
// letter of its own (ß, æ, œ) means that letter: it is written as the plain
// letters it is spelt with when the marks are left off (e, u, n, l; ss, ae,
// oe), the same in every host.
#pragma once

#include <string_view>

namespace cp437 {

// The plain ASCII letters a Latin letter is written with when its marks are
// left off: "e" for é, "ss" for ß, "Ae" for Æ, "l" for ł; empty for any
// other character (a digit, a sign, a letter of another script).
std::string_view unaccented(char32_t u);

// The code page 437 bytes a character typed on a keyboard gives: its own
// byte where code page 437 has the character (é is 0x82), else the plain
// letters of a Latin letter code page 437 lacks (ł gives l, œ gives o and
// e); none for a control character or any other. Returns how many (0-2)
// were written to out.
int typed_bytes(char32_t u, unsigned char (&out)[2]);

}  // namespace cp437
