#pragma once

#include <string>
#include <vector>

// Where Brannock looks for the programs of the chain: its own folder first,
// then the folders of PATH. The current folder is never searched, so a
// working folder cannot bring programs of its own; relative PATH entries,
// which would name it or folders below it, are left out.
std::vector<std::u16string> ProgramFolders();
