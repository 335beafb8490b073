// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the page's script (web/js/) run in Node alone, in a context of
// their own that holds only what they are given (the page joins them in one
// function, so they share their names: here they share the context's).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

export const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// The context of the files names of web/js/, run in order over globals;
// value(name) reads a constant they declare.
export function runPageScripts(names, globals = {}) {
  const context = vm.createContext({ btoa: btoa, atob: atob, ...globals });
  for (const name of names) {
    const file = path.join(root, 'web', 'js', name);
    vm.runInContext(readFileSync(file, 'utf8'), context, { filename: file });
  }
  context.value = (name) => vm.runInContext(name, context);
  return context;
}
