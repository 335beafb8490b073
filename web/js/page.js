// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the browser host (host/browser.cpp calls Module.sw),
// in files of one concern that web/build.sh joins, in the order it lists,
// inside one function. This first one: what the page's address asks for
// and a short way to the page's elements.

const params = new URLSearchParams(location.search);
const testing = params.has('test');  // the page's tests read sw.test (?test)
const $ = (id) => document.getElementById(id);
