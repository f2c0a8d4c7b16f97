/*
 * Checks how a form's text becomes lines and how runs of underscores in them become fields.
 * FormLinesFromBytes, or ReadFormLines for a file, gives the lines; ScanFormFields then lists the
 * fields and blanks their underscores in those same lines, so it has to run before ScreenLines,
 * which leaves out the print-only lines that begin with ^. Fields carry screen places: counted
 * from 1, the row is the line's number plus 1 and the column is the position plus 2.
 */
#include "mailform/form_template.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalog.h"

namespace kestravon::mailform {
namespace {

TEST(ScanFormFieldsTest, TwoFieldsOnOneLine) {
    std::vector<std::string> lines{"Name: ______  Phone: ____"};
    const auto fields = ScanFormFields(lines);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], (FormField{2, 9, 6, ""}));   // first "_" at position 7
    EXPECT_EQ(fields[1], (FormField{2, 24, 4, ""}));  // at position 22
    EXPECT_EQ(lines[0], "Name:         Phone:     ");
}

TEST(ScanFormFieldsTest, PrintOnlyLinesHoldNoFields) {
    std::vector<std::string> lines{"Company: ___", "", "^ Fax to: ____ (printed only)", "Zip: __"};
    const auto fields = ScanFormFields(lines);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].FieldRow, 2);
    EXPECT_EQ(fields[1].FieldRow, 5);  // the row counts the print-only line too
    EXPECT_EQ(fields[1].FieldCol, 8);
    EXPECT_EQ(lines[2], "^ Fax to: ____ (printed only)");
    EXPECT_EQ(ScreenLines(lines), (std::vector<std::string>{"Company:    ", "", "Zip:   "}));
}

TEST(ScanFormFieldsTest, FieldsAtTheEdgesOfALine) {
    std::vector<std::string> lines{"_a__", std::string(78, '_')};
    const auto fields = ScanFormFields(lines);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], (FormField{2, 3, 1, ""}));
    EXPECT_EQ(fields[1], (FormField{2, 5, 2, ""}));
    // A run as long as the longest line stays one field, from column 3.
    EXPECT_EQ(fields[2], (FormField{3, 3, 78, ""}));
}

TEST(ScanFormFieldsTest, AtMostFiftyFields) {
    std::vector<std::string> lines(30, "_ _");
    const auto fields = ScanFormFields(lines);
    EXPECT_EQ(fields.size(), kMaxFormFields);
    // With two fields a line, the first 25 lines use up the fifty, so index 24 is the last one
    // blanked.
    EXPECT_EQ(lines[24], "   ");
    EXPECT_EQ(lines[25], "_ _");  // runs past the fiftieth stay
}

TEST(FormLinesTest, LinesAreCutAndCounted) {
    std::string bytes;
    bytes += std::string(90, 'x') + "\r\n";
    bytes += "second\n";
    // The lone CR ends this line; the CR LF that follows ends an empty line of its own.
    bytes += "third\r";
    bytes += "\r\n";
    bytes +=
        "after\x1A"
        "ignored\r\n";
    const auto lines = FormLinesFromBytes(bytes);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::string(78, 'x'));
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2], "third");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "after");
    std::string many;
    for (int i = 0; i < 60; ++i) many += "l\r\n";
    EXPECT_EQ(FormLinesFromBytes(many).size(), kMaxFormLines);
}

TEST(FormLinesTest, FileAndBytesReadAlike) {
    testing::FixtureCatalog catalog;
    // The last line has no line end and still counts, which makes four.
    const std::string text = "Name: ____\r\n^print\r\n\r\nlast";
    catalog.WriteText("MAIL.DOC", text);
    const console::CatalogDir dir(catalog.Dir());
    EXPECT_EQ(ReadFormLines(dir), FormLinesFromBytes(text));
    EXPECT_EQ(ReadFormLines(dir).size(), 4u);
    // A missing file gives an empty list.
    EXPECT_TRUE(ReadFormLines(dir, "missing.Doc").empty());
}

}  // namespace
}  // namespace kestravon::mailform
