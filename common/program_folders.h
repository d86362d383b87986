#pragma once

#include <string>
#include <vector>

// Where a program of this project looks for the programs it starts: its own
// folder first, then the folders of PATH. The current folder is never
// searched, so a working folder cannot bring programs of its own; relative
// PATH entries, which would name it or folders below it, are left out.
// UTF-8; one implementation file per system.
std::vector<std::string> ProgramFolders();
