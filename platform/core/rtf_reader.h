// Reads the small part of RTF our help file is written in into formatted text the dialog can show.
#pragma once

#include "core/rich_text.h"

#include <string>
#include <string_view>

namespace platform {

// Reads the document in the first "{\rtf" group; bytes before and after it are ignored. What the reader
// does not know it skips, so malformed or hostile input never throws, and it gives back what it could
// read: the work is linear in the input and the state kept is bounded by it.
//   Groups nest up to kMaxRtfDepth; anything deeper is left out.
//   \'hh bytes and raw bytes from 0x80 are read in Windows-1251, or in 1252 after \ansicpg1252.
RichText readRtf(std::string_view bytes);

inline constexpr int kMaxRtfDepth = 1000;

// Reads an RTF file through readRegularFile; a missing or unreadable file, or anything but a small regular
// file, raises Error("Cannot open file " + path).
RichText loadRichText(const std::string& path);

} // namespace platform
