// The pictures of the sources (data/pictures), read as the tests' picture source: the bytes of NAME.png.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string readPictureFile(const std::string& name)
{
    std::ifstream in(std::string(VARNIKA_SOURCE_DATA) + "/pictures/" + name + ".png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
