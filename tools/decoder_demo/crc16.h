#pragma once

#include <cstddef>
#include <cstdint>

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial value 0xFFFF, bits taken
// most significant first, no final xor ("123456789" gives 0x29B1).
std::uint16_t Crc16CcittFalse(const std::uint8_t* data, std::size_t size);
