#pragma once

// Resources of Brannock.exe, shared by the resource script and the code.
#define IDI_BRANNOCK 1
