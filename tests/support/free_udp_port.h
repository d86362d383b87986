#pragma once

// A UDP port on the loopback address that the system has just found free.
int FreeUdpPort();
