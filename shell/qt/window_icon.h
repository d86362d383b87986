#pragma once

#include <QIcon>
#include <QPixmap>

// Brannock's own icon, drawn at 48, 32 and 16 pixels: a beacon mast sending
// waves, on a dark blue tile.
QIcon WindowIcon();

// The same drawing at any size, for the desktop's icon theme.
QPixmap WindowIconPixmap(int size);
