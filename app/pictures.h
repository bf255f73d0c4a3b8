// The pictures built into the program, by resource name and size; tools/artwork draws them.
#pragma once

#include "core/geometry.h"

namespace pictures {

// Gives each picture one shared constant, pairing its resource name with its width and height.
// Being inline, the constants can be included in several source files without duplicate
// definitions.
inline const platform::Picture fur{"fur", {1024, 768}};
inline const platform::Picture ticket{"ticket", {524, 356}};
inline const platform::Picture panelCream{"panel_cream", {521, 353}};
inline const platform::Picture resultCream{"result_cream", {465, 233}};
inline const platform::Picture logo{"logo", {248, 100}};
inline const platform::Picture drawCaption{"draw_caption", {127, 28}};
inline const platform::Picture smallBarrel{"barrel_39x40", {39, 40}};
inline const platform::Picture chipBarrel{"barrel_59x60", {59, 60}};
// The same 70 by 74 as the bounds of O1 and the warning barrels in TForm1.
inline const platform::Picture largeBarrel{"barrel_70x74", {70, 74}};
inline const platform::Picture emblem{"emblem", {165, 205}};
inline const platform::Picture gradient{"gradient", {256, 16}};
inline const platform::Picture contactIcon{"icon_contact", {13, 16}};

} // namespace pictures
