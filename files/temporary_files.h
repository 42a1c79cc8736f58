#pragma once

#include <string>

namespace ostrel {

// Every unfinished output file of the process, so that a signal, a call of exit() or the end of a
// session removes them instead of leaving them beside the user's files. An output file is in it
// from its creation until it is put in place or discarded.
//
// A file is removed through a handle, so it goes also when its folder was renamed or moved during
// the run, or the process's current folder changed: on Linux a handle of its folder, with the
// file's name in it; on Windows a handle of the file itself, kept open from its creation (which
// also keeps Windows from moving its folder). The removal touches no lock and allocates nothing,
// so a signal handler may call it; on Windows it runs on the thread of a console event or a
// window's message.

// Adds the file at path; false when the list is full or the path too long to be kept (the file
// then has no removal on a signal, as before). The first call also removes the files at exit().
bool AddPendingTemporaryFile(const std::string& path);
// Renames the file at path to to, replacing what to named (ReplaceFile), and takes it off the list;
// a file that cannot be renamed stays on it. Meanwhile a removal goes by its path: on Windows the
// file's handle would name the final file once the rename is done.
bool PlacePendingTemporaryFile(const std::string& path, const std::string& to);
// Removes the file at path, wherever its folder has gone meanwhile, and takes it off the list; a
// file not on the list is removed by its path.
void RemovePendingTemporaryFile(const std::string& path);

// Removes every file on the list, for a signal handler, the end of a session (WM_ENDSESSION on
// Windows) or a lost display. The files stay on the list: the conversions still writing them find
// them gone, which is harmless.
void RemovePendingTemporaryFiles();

}  // namespace ostrel
