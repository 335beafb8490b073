// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacks the programs that web/build.sh put into the page gzip-compressed in
// base64 (swWasmGzip, the game, which it hands to emscripten to start; and
// swReportWasmGzip, the practice report, which web/js/report.js makes when a
// parent asks for it): with the browser's DecompressionStream where it has
// one, else with the small inflater below (RFC 1951), so that older tablets
// play too.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  if (typeof swWasmGzip !== 'string') return;

  // The gzip member's deflate data inflated (RFC 1952 header, RFC 1951 blocks).
  function gunzip(src) {
    let pos = 10;
    const flags = src[3];
    if (flags & 4) pos += 2 + (src[pos] | (src[pos + 1] << 8));
    if (flags & 8) while (src[pos++] !== 0);
    if (flags & 16) while (src[pos++] !== 0);
    if (flags & 2) pos += 2;
    const n = src.length;
    const size = (src[n - 4] | (src[n - 3] << 8) | (src[n - 2] << 16) | (src[n - 1] << 24)) >>> 0;
    const out = new Uint8Array(size);
    let at = 0, bitBuf = 0, bitCount = 0;
    const bits = (count) => {
      while (bitCount < count) {
        if (pos >= n) throw new Error('the program is cut short');
        bitBuf |= src[pos++] << bitCount;
        bitCount += 8;
      }
      const v = bitBuf & ((1 << count) - 1);
      bitBuf >>>= count;
      bitCount -= count;
      return v;
    };
    // A canonical Huffman code from its code lengths: codes per length, symbols in order.
    const code = (lengths) => {
      const counts = new Uint16Array(16), offsets = new Uint16Array(16);
      const symbols = new Uint16Array(lengths.length);
      for (const l of lengths) counts[l]++;
      counts[0] = 0;
      for (let l = 1; l < 16; l++) offsets[l] = offsets[l - 1] + counts[l - 1];
      lengths.forEach((l, s) => { if (l) symbols[offsets[l]++] = s; });
      return { counts, symbols };
    };
    const decode = (h) => {
      let c = 0, first = 0, index = 0;
      for (let l = 1; l < 16; l++) {
        c |= bits(1);
        const count = h.counts[l];
        if (c - count < first) return h.symbols[index + c - first];
        index += count;
        first = (first + count) << 1;
        c <<= 1;
      }
      throw new Error('a bad code in the program');
    };
    // The base and extra bits of each length code (257-285) and distance code (0-29).
    const kLengthBase = [3, 4, 5, 6, 7, 8, 9, 10,
                         11, 13, 15, 17, 19, 23, 27, 31,
                         35, 43, 51, 59, 67, 83, 99, 115,
                         131, 163, 195, 227, 258];
    const kLengthBits = [0, 0, 0, 0, 0, 0, 0, 0,
                         1, 1, 1, 1, 2, 2, 2, 2,
                         3, 3, 3, 3, 4, 4, 4, 4,
                         5, 5, 5, 5, 0];
    const kDistBase = [1, 2, 3, 4, 5, 7, 9, 13,
                       17, 25, 33, 49, 65, 97, 129, 193,
                       257, 385, 513, 769, 1025, 1537, 2049, 3073,
                       4097, 6145, 8193, 12289, 16385, 24577];
    const kDistBits = [0, 0, 0, 0, 1, 1, 2, 2,
                       3, 3, 4, 4, 5, 5, 6, 6,
                       7, 7, 8, 8, 9, 9, 10, 10,
                       11, 11, 12, 12, 13, 13];
    const kOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
    const fixedLengths = [];
    for (let s = 0; s < 288; s++) fixedLengths.push(s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8);
    const fixed = { lit: code(fixedLengths), dist: code(new Array(30).fill(5)) };
    let last = 0;
    while (!last) {
      last = bits(1);
      const type = bits(2);
      if (type === 0) {
        bitBuf = 0;
        bitCount = 0;
        const len = src[pos] | (src[pos + 1] << 8);
        pos += 4;
        out.set(src.subarray(pos, pos + len), at);
        pos += len;
        at += len;
        continue;
      }
      let lit = fixed.lit, dist = fixed.dist;
      if (type === 2) {
        const nLit = bits(5) + 257, nDist = bits(5) + 1, nCode = bits(4) + 4;
        const codeLengths = new Array(19).fill(0);
        for (let i = 0; i < nCode; i++) codeLengths[kOrder[i]] = bits(3);
        const lengthCode = code(codeLengths);
        const lengths = [];
        while (lengths.length < nLit + nDist) {
          const s = decode(lengthCode);
          if (s < 16) lengths.push(s);
          else if (s === 16) {
            const prev = lengths[lengths.length - 1];
            for (let r = 3 + bits(2); r > 0; r--) lengths.push(prev);
          } else {
            for (let r = s === 17 ? 3 + bits(3) : 11 + bits(7); r > 0; r--) lengths.push(0);
          }
        }
        lit = code(lengths.slice(0, nLit));
        dist = code(lengths.slice(nLit));
      } else if (type !== 1) {
        throw new Error('a bad block in the program');
      }
      for (;;) {
        const s = decode(lit);
        if (s < 256) {
          out[at++] = s;
        } else if (s === 256) {
          break;
        } else {
          const len = kLengthBase[s - 257] + bits(kLengthBits[s - 257]);
          const d = decode(dist);
          const back = kDistBase[d] + bits(kDistBits[d]);
          for (let k = 0; k < len; k++, at++) out[at] = out[at - back];
        }
      }
    }
    return out;
  }

  // A packed program compiled and instantiated: a promise. The browser's
  // own unpacking streams into the compiler, so both go on at once.
  function instantiatePacked(text, imports) {
    const packed = atob(text);
    const bytes = new Uint8Array(packed.length);
    for (let i = 0; i < packed.length; i++) bytes[i] = packed.charCodeAt(i);
    // (The tests try the inflater below.)
    const own = /[?&]inflate=own(&|$)/.test(location.search);
    if (typeof DecompressionStream === 'undefined' || own) {
      return Promise.resolve().then(() => WebAssembly.instantiate(gunzip(bytes), imports));
    }
    const program = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    if (WebAssembly.instantiateStreaming) {
      const response = new Response(program, { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.instantiateStreaming(response, imports);
    }
    return new Response(program).arrayBuffer().then((b) => WebAssembly.instantiate(b, imports));
  }

  Module.instantiatePacked = instantiatePacked;
  Module.instantiateWasm = (imports, receive) => {
    const text = swWasmGzip;
    swWasmGzip = null;  // (the page's largest string, no longer needed)
    instantiatePacked(text, imports).then((r) => receive(r.instance, r.module), (e) => {
      const line = document.getElementById('status');
      if (line) {
        line.hidden = false;
        line.textContent = 'The game could not start in this browser (' + e.message + ').';
      }
    });
    return {};
  };
})();
