// Line editor (placeholder).
#include "console/editor.h"

// Returns at once with empty results: bufPtr becomes an empty string, both key codes zero.
void rKS(char* bufPtr, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) { bufPtr[0] = 0; }
void gKC(std::uint8_t* charCode, std::uint8_t* scanCode) {
  *charCode = 0;
  *scanCode = 0;
}
void sCP(std::uint8_t, std::uint8_t, std::uint8_t) {}
