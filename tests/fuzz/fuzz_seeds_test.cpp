// The fuzz targets' checks over their seed corpora, so that every build checks what the fuzzers start from and
// every input a fuzzer once broke the program with.
#include "properties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Corpus {
    const char* folder;
    std::string (*check)(std::string_view);
};

} // namespace

TEST(FuzzSeeds, EverySeedKeepsItsTargetsProperties)
{
    const Corpus corpora[] = {
        {"settings_corpus", fuzz::settingsFileProperties},
        {"number_corpus", fuzz::numberProperties},
        {"price_key_corpus", fuzz::priceKeyProperties},
    };
    for (const Corpus& corpus : corpora) {
        const std::filesystem::path folder = std::filesystem::path(VARNIKA_FUZZ_DIR) / corpus.folder;
        int seeds = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_EQ(corpus.check(bytes), "");
            ++seeds;
        }
        EXPECT_GE(seeds, 5) << folder;
    }
}
