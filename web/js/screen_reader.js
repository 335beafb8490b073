// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The screen's text for screen readers ----

// Code page 437 as Unicode, byte by byte: bytes 00-0F on the first line,
// F0-FF on the last (byte 0 reads as a space, byte 255 is the no-break space).
const kCp437 = Array.from('\
 ☺☻♥♦♣♠•◘○◙♂♀♪♫☼\
►◄↕‼¶§▬↨↑↓→←∟↔▲▼\
 !"#$%&\'()*+,-./\
0123456789:;<=>?\
@ABCDEFGHIJKLMNO\
PQRSTUVWXYZ[\\]^_\
`abcdefghijklmno\
pqrstuvwxyz{|}~⌂\
ÇüéâäàåçêëèïîìÄÅ\
ÉæÆôöòûùÿÖÜ¢£¥₧ƒ\
áíóúñÑªº¿⌐¬½¼¡«»\
░▒▓│┤╡╢╖╕╣║╗╝╜╛┐\
└┴┬├─┼╞╟╚╔╩╦╠═╬╧\
╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀\
αßΓπΣσµτΦΘΩδ∞φε∩\
≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0');
const reader = $('reader');  // the live region the screen's text goes into
let modelLayout = null;  // where the screen model lies (sw_js_model)
let readRows = [];       // the rows as the reader last offered them
let readTimer = 0;
let readVersion = -1;

// The text of a row of the model, drawing characters and shades left out.
function rowText(row) {
  const base = modelLayout.ptr + modelLayout.cells + row * 160;
  let s = '';
  for (let col = 0; col < 80; col++) {
    const ch = HEAPU8[base + col * 2];
    s += ch >= 0xb0 && ch <= 0xdf ? ' ' : kCp437[ch];
  }
  return s.replace(/\s+/g, ' ').trim();
}

// Offers the rows that changed since the last offer, once the screen has
// stood still for a moment (animations are not read out frame by frame).
function offerChangedRows() {
  readTimer = 0;
  if (!modelLayout) return;
  const rows = [];
  for (let row = 0; row < 25; row++) rows.push(rowText(row));
  const changed = rows.filter((text, row) => text !== '' && text !== readRows[row]);
  readRows = rows;
  if (changed.length > 0) reader.textContent = changed.join('\n');
}

// Offers the screen's changed rows once the screen of this version has stood still.
function screenChanged(version) {
  if (version === readVersion) return;
  readVersion = version;
  clearTimeout(readTimer);
  readTimer = setTimeout(offerChangedRows, 400);
}
