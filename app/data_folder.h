// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game keeps its files (the settings, the hall-of-fame tables, the
// practice log): chosen from the command line, the build and the current
// folder, then made, checked and entered at start.
#pragma once

#include <string>

namespace app {

// Why a folder holds the files.
enum class FolderReason {
  named,      // --data-dir FOLDER
  launcher,   // --data-dir-from-xdg, the desktop launcher's flag
  installed,  // the installed game, started where none of its files are
  current,    // the current folder, as the game always did
};

// The folder the files go to, and why.
struct DataFolder {
  std::string path;  // as given or found; "." for the current folder
  FolderReason reason = FolderReason::current;
};

// The desktop's data folder of the game: $XDG_DATA_HOME/shirewise, or
// ~/.local/share/shirewise when that is unset or not absolute; "" without a
// home either.
std::string desktop_data_folder();

// Whether this is the installed program: it runs from the games folder of
// the prefix it was built for (…/usr/games/shirewise), wherever that tree
// stands (an unpacked package too); a program run from its build folder is
// not.
bool runs_installed();

// Whether the folder holds any of the game's files.
bool holds_game_files(const std::string& folder);

// The folder of the game's files: the one --data-dir names (the last, as
// "--data-dir FOLDER" or "--data-dir=FOLDER"), else the launcher's with
// --data-dir-from-xdg, else for the installed game the desktop's data folder
// unless the current folder holds the game's files already, else the
// current folder. *error says why the arguments name none (--data-dir last,
// without its folder); it is "" otherwise.
DataFolder choose_data_folder(int argc, const char* const* argv, std::string* error);

// The folder as an absolute path, for saying where the files are.
std::string shown_folder(const std::string& path);

// Makes the folder when it is missing and makes it the current folder. Where
// it cannot be written but holds the game's files, the game plays from them
// there and keeps nothing new; where it cannot be made or written otherwise,
// the files go to the first of the current folder and the desktop's data
// folder that can be written instead; returns
// the sentence that says so (which folder, why, where the files go), or ""
// when the folder chosen is used.
std::string enter_data_folder(const DataFolder& folder);

}  // namespace app
