// contained_file.h - opening files of a folder tree (a game folder) so that
// what is opened lies inside the tree after every link is followed.
//
// A downloaded modification decides the names and may ship links, and anyone
// else on the machine may swap a link between a check and an open. So these
// calls never check a path and then open it: they open, then ask the system
// where the opened file really is (POSIX: the resolved path must name the
// same inode; Windows: the handle's final path), and refuse it when it lies
// outside `root`. A file is only created or emptied once the folder it goes
// into has been opened and proven inside, so a refused write leaves nothing
// behind outside the tree. Links that stay inside the tree keep working.
//
// `relative` is '/'-separated and relative to `root`. Refused unopened:
// empty names, absolute ones, "..", '\\', ':' (drive letters and Windows
// streams), NUL, and a component that Windows reads as a device in any
// folder ("con", "nul.lua", "com1.cfg"). Callers that accept '\\' as a
// separator convert first.
// FIFOs, devices and folders are refused where a file is wanted, so a
// hostile name can neither block a read nor point at a terminal.
//
// Pitfall: a hard link is the file itself and cannot be told from one made
// inside the tree; nothing here is about hard links.
#pragma once

#include <cstdio>
#include <string>

namespace os {

enum class Containment {
    inside,   // opened (or found) inside the tree
    bad_name, // the name is refused as written
    outside,  // a link leads out of the tree (or changed while it was opened)
    missing,  // nothing of the wanted kind can be opened there
};

// A short reason for a refusal, for messages ("leads outside the game
// folder" reads as "<name> leads outside <folder>").
const char *containment_text(Containment result);

// True when `relative` passes the name rules above.
bool contained_name(const std::string &relative);

// Opens an existing regular file for reading ("rb"). On `inside`, *file is
// the caller's to fclose; otherwise it is null.
Containment open_inside(const std::string &root, const std::string &relative, std::FILE **file);

// Opens `relative` for writing ("wb"), created or emptied. Its folder must
// exist; a leaf that is a link is followed only when it stays inside.
Containment replace_inside(const std::string &root, const std::string &relative, std::FILE **file);

// Renames a file to another name in the same folder of the tree; an existing
// `to` is replaced. The names are checked as above and must share a folder.
Containment rename_inside(const std::string &root, const std::string &from, const std::string &to);

// Whether `relative` is a regular file (or, with `folder`, a folder) inside
// the tree. For listings and existence checks only: open with open_inside,
// which checks again.
Containment find_inside(const std::string &root, const std::string &relative, bool folder = false);

} // namespace os
