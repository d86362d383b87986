#pragma once

#include <string>
#include <vector>

// A toolkit that takes every file name for UTF-8 (Qt's file dialogs, with
// or without the desktop's own) shows each byte of a name that is no part
// of a well-formed UTF-8 sequence as U+FFFD, and then knows the file only
// by that text, which names no file. These rules find the file again from
// the text that was shown.

// The text that a name of bytes is shown as.
std::u16string ShownName(const std::string& name);

// The file that a shown path stands for: `path` its bytes, or `refusal`,
// UTF-8 for a message, why there is none.
struct ShownFile {
  std::string path;
  std::string refusal;
};

// A part of the path that is there by its UTF-8, or that has no U+FFFD,
// stands for itself; any other part for the one entry of its folder that is
// shown as it is. None, or several such entries, refuse the path.
ShownFile FileOfShownPath(const std::u16string& shown);

// The platform layer (one file per system): whether a file, a folder or a
// link of that name is there, and the names in a folder, "." and ".." left
// out (none when it cannot be listed).
bool NameExists(const std::string& path);
std::vector<std::string> FolderEntries(const std::string& folder);
