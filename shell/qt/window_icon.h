#pragma once

#include <QIcon>

// Brannock's own icon, drawn at 48, 32 and 16 pixels: a beacon mast sending
// waves, on a dark blue tile.
QIcon WindowIcon();
