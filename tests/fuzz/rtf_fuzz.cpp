// libFuzzer entry for the help text reader: any bytes must come back as well-formed text, never a crash.
#include "core/rtf_reader.h"

// The reader promises UTF-8 that a text view can take; a broken sequence is as much a fault as a crash.
#include "support/valid_utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::RichText text =
        platform::readRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const platform::Paragraph& paragraph : text.paragraphs)
        for (const platform::TextRun& run : paragraph.runs)
            if (run.text.empty() || !validUtf8(run.text) || run.pointSize < 1 || run.pointSize > 1638)
                std::abort();
    return 0;
}
