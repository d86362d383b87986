#pragma once

#include <string>

// The display line of one line of beacon.txt: six fields cut out by
// character column, joined by " | " (the second and third with nothing
// between them), ending in CR LF. A field takes those of its columns that
// the line has; nothing is trimmed or padded.
std::u16string BuildDisplayLine(const std::u16string& beaconLine);
