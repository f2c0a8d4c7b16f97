/*
 * Pins the sentence that describes a file whose size is not a multiple of its record size, and the
 * empty result when there is nothing to say. The first test passes bare sizes to CutShortProblem;
 * the second writes a file and lets CutShortProblemOf find it through a CatalogDir.
 */
#include "console/cut_short.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalog.h"

namespace kestravon::console {
namespace {

TEST(CutShortProblem, SaysTheSizeAndTheWholeRecordsOfAFileWithAPartialOne) {
    struct Case {
        std::size_t size;
        std::size_t record;
        const char* said;  // nullptr: whole
    };
    // For 578 bytes, 7 * 77 = 539 leaves 39, so the partial record is number 8. The ones check the
    // singular forms.
    const Case cases[] = {
        {0, 77, nullptr},
        {1155, 77, nullptr},
        {578, 77,
         "cut short: 578 bytes, 7 whole records of 77 bytes and 39 bytes of record 8; only the "
         "whole records are read"},
        {78, 77,
         "cut short: 78 bytes, 1 whole record of 77 bytes and 1 byte of record 2; only the whole "
         "records are read"},
        {1, 5, "cut short: 1 byte, less than one record of 5 bytes; nothing of it is read"},
        {44, 45, "cut short: 44 bytes, less than one record of 45 bytes; nothing of it is read"},
        {3, 0, nullptr},  // no record size: nothing to say
    };
    for (const auto& c : cases) {
        const auto said = CutShortProblem(c.size, c.record);
        if (c.said == nullptr) {
            // The streamed text is evaluated only on failure, when said holds a value, so *said is
            // never read from an empty optional.
            EXPECT_FALSE(said) << c.size << "/" << c.record << ": " << *said;
        } else {
            EXPECT_EQ(said.value_or("(whole)"), c.said) << c.size << "/" << c.record;
        }
    }
}

TEST(CutShortProblem, OfAFileOfTheCatalogLetterCaseAside) {
    testing::FixtureCatalog catalog;
    catalog.WriteBytes("CCLSSLBT.dat", std::vector<std::uint8_t>(80, 0));
    const CatalogDir dir(catalog.Dir());
    EXPECT_EQ(CutShortProblemOf(dir, "cclsslbt.DAT", 77).value_or(""),
              "cut short: 80 bytes, 1 whole record of 77 bytes and 3 bytes of record 2; only the "
              "whole records are read");
    // 80 bytes are exactly two records of 40. A missing file gives no problem either.
    EXPECT_FALSE(CutShortProblemOf(dir, "CCLSSLBT.dat", 40));
    EXPECT_FALSE(CutShortProblemOf(dir, "missing.dat", 77));
}

}  // namespace
}  // namespace kestravon::console
