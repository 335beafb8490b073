// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 glyph table.
#include "platform/cp437.h"

namespace cp437 {
const std::array<char32_t, 256> to_unicode = detail::table;
}  // namespace cp437
