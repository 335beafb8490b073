// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the report's pages.
#include "report/style.h"

namespace report {

// Returns one string literal that lives as long as the program, so callers neither free nor change
// it. Everything between the raw string's delimiters reaches the page, so a C++ comment put there
// would become part of the sheet. Rule order matters: the print block comes last, so its rules win
// over screen rules of equal weight. The table.facts rules instead win by weight: the general rule
// sets the second column left, and they turn it right for numbers and the third left for words.
// Printing can drop backgrounds, so the last print rule asks browsers to keep the colours of
// cards, tiles, keys and charts.
const char* page_style() {
  return R"(
*{box-sizing:border-box}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1d2433;background:#f4f1ea}
main{max-width:58rem;margin:0 auto;padding:1rem}
h1{font-size:1.6rem;margin:.5rem 0 .2rem;color:#1c3a6e}
h2{font-size:1.2rem;margin:0 0 .5rem;color:#1c3a6e}
h3{font-size:1rem;margin:1rem 0 .3rem}
h2,h3{break-after:avoid;page-break-after:avoid}
p{margin:.3rem 0 .6rem}
a{color:#1c3a6e}
.lead{color:#4a5266}
section{background:#fff;border-radius:10px;padding:1rem;margin:1rem 0;box-shadow:0 1px 3px rgba(0,0,0,.12)}
section.next{border:2px solid #2166ac}
.next ol{margin:.3rem 0 .6rem;padding-left:1.6rem}
.next li{margin:.25rem 0}
.play{display:inline-block;background:#e4eef8;border-radius:4px;padding:0 .4rem;font-size:.9rem;white-space:nowrap}
.small{font-size:.85rem;color:#4a5266}
.tiles{display:grid;grid-template-columns:repeat(auto-fit,minmax(6.6rem,1fr));gap:.6rem;margin-bottom:.8rem}
.tile{background:#eef3fb;border-radius:8px;padding:.5rem .7rem}
.tile b{display:block;font-size:1.35rem;color:#1c3a6e}
.tile.day b{font-size:1.05rem;line-height:1.75rem}
.tile span{font-size:.85rem;color:#4a5266}
table{border-collapse:collapse;width:100%;font-size:.95rem}
th,td{padding:.3rem .5rem;border-bottom:1px solid #e1e4ea;text-align:right}
th:first-child,td:first-child,th:nth-child(2),td:nth-child(2){text-align:left}
table.class td:last-child,table.class th:last-child{text-align:left}
table.facts td:nth-child(2),table.facts th:nth-child(2){text-align:right}
table.facts td:nth-child(3),table.facts th:nth-child(3){text-align:left}
table.class td:first-child{white-space:nowrap}
.scroll{overflow-x:auto}
svg{display:block;max-width:100%;height:auto}
svg text{font-family:inherit}
.grids{display:flex;flex-wrap:wrap;gap:1.2rem}
.grid{flex:1 1 18rem;break-inside:avoid;page-break-inside:avoid}
.grid.wide{flex-basis:100%}
.grid svg{width:100%;max-width:24rem}
.grid.wide svg{max-width:44rem}
svg.chart{width:100%}
.chartbox{break-inside:avoid;page-break-inside:avoid}
.key{display:flex;flex-wrap:wrap;gap:.8rem;font-size:.85rem;color:#4a5266;margin:.3rem 0 .6rem}
.key i{display:inline-block;width:.9rem;height:.9rem;border-radius:2px;vertical-align:-2px;margin-right:.25rem;border:1px solid #bbb}
.note{background:#fff4d6;border-left:4px solid #e0a800;padding:.4rem .7rem;border-radius:4px}
.cards{display:flex;flex-wrap:wrap;gap:.8rem}
.card{width:7.2rem;background:#00a;color:#fff;border-radius:4px;padding:.4rem .5rem;font:1.15rem/1.25 "DejaVu Sans Mono",Consolas,monospace;box-shadow:2px 2px 0 #000;break-inside:avoid}
.card .n{white-space:pre}
.card .c{display:inline-block;width:4ch;text-align:right}
.card .rule{border-top:2px solid #fff;margin:.1rem 0 .2rem;width:4ch}
.card .typed{color:#ffb15c;font-weight:bold}
.card .ans{color:#9fd2ff;font-size:.85em;margin-left:.6ch}
.card small{display:block;font:.7rem/1.2 system-ui,sans-serif;color:#d8dcff;margin-top:.25rem;white-space:normal}
footer{font-size:.8rem;color:#4a5266;text-align:center;margin:1rem 0 2rem}
@media (max-width:30rem){main{padding:.5rem}section{padding:.7rem}.card{width:6.4rem}table{font-size:.8rem}th,td{padding:.25rem .25rem}.tile b{font-size:1.15rem}}
@page{size:A4;margin:12mm}
@media print{body{background:#fff;font-size:9.5pt;line-height:1.3}main{max-width:none;padding:0}section{box-shadow:none;border:1px solid #ccc;margin:.35rem 0;padding:.45rem .7rem}
h1{font-size:1.25rem;margin:0}h2{font-size:1.05rem;margin:0 0 .2rem}p{margin:.15rem 0 .3rem}.lead{margin:0}
.next ol{margin:.1rem 0 .3rem}.next li{margin:0}.play{font-size:.85rem}.next p.small,.next p.rules{font-size:7.5pt;line-height:1.25}
.tiles{grid-template-columns:repeat(6,1fr);gap:.3rem;margin-bottom:.3rem}.tile{padding:.15rem .4rem}.tile b{font-size:1.05rem}.tile.day b{font-size:.9rem;line-height:1.3rem}
th,td{padding:.08rem .4rem}table{font-size:.9rem}
section.facts{break-before:page;page-break-before:always}
.card,.tile,i,svg,.play,.note{-webkit-print-color-adjust:exact;print-color-adjust:exact}}
)";
}

}  // namespace report
