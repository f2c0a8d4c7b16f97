#include "sources/document_markup.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/table_case.h"

namespace kestravon::sources {
namespace {

using namespace std::string_literals;

std::string Compile(std::string_view source, Diagnostics& all) {
    FileDiagnostics d(all, "documents/X.Doc.txt");
    return CompileDocument(source, d);
}

TEST(DocumentMarkupTest, Markup) {
    // Stars pair up from the left: in *** the first two give a plain star and the third gives
    // 0xDF. A text without \end gets 0x1A at its end, even an empty one; \end puts 0x1B there
    // instead.
    const testing::Case<const char*, std::string> cases[] = {
        {"Hello\n", "Hello\r\n\x1A"},
        {"Hello", "Hello\x1A"},
        {"*New *Pro are", "\xDFNew \xDFPro are\x1A"},
        {"5 ** 3", "5 * 3\x1A"},
        {"***", "*\xDF\x1A"},
        {"a\n\\page\nb\n",
         "a\r\n\xDE"
         "b\r\n\x1A"},
        {"a\\page b", "a\xDE b\x1A"},
        {"\\page\n\nb", "\xDE\r\nb\x1A"},
        {"last line\n\\end\n", "last line\r\n\x1B"},
        {"inline\\end  \n\n", "inline\x1B"},
        {"\\bell\\bs \\\\ \\x41\\x0d", "\x07\x08 \\ A\r\x1A"},
        {"½µ▒", "\xAB\xE6\xB1\x1A"},
        {"", "\x1A"},
    };
    for (const auto& c : cases) {
        Diagnostics all;
        EXPECT_EQ(Compile(c.input, all), c.expected) << c.input;
        EXPECT_FALSE(all.HasErrors()) << c.input;
    }
}

TEST(DocumentMarkupTest, RefusedWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"ok\n\\end\nmore", "line 2: text after \\end, which ends the document"},
        {"ok\n\\q", "line 2: unknown markup \"\\q\""},
        {"\\pge", "write \\\\ for a backslash (markup: \\page \\end \\bell \\bs \\xHH)"},
        {"a → b", "line 1: \"→\" is byte 0x1A, the end of the text in a document"},
        {"\n\n• item",
         "line 3: \"•\" is byte 0x07, the bell in a document: write \\bell (or \\x07"},
        {"▀", "write * (or \\xDF for the byte itself)"},
        {"▐", "write \\page"},
        {"€", "line 1: character U+20AC \"€\" is not in code page 437"},
    };
    for (const auto& [source, message] : cases) {
        Diagnostics all;
        Compile(source, all);
        EXPECT_TRUE(all.Mentions(message)) << source;
        EXPECT_TRUE(all.Mentions("documents/X.Doc.txt")) << source;
    }
}

TEST(DocumentMarkupTest, DecompiledBytesCompileBack) {
    // The sample with a zero byte needs the s suffix: read as a C string it would stop at that
    // byte.
    const std::string samples[] = {
        "Plain\r\ntext\r\n\x1A",
        "\xDF*star \xDF\xDF**\x1A",
        // Split to end the \xDE escape, not a missing comma.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        "\xDE\xDE\r\n\xDE"
        "a\xDE\r\nb\x1A",
        "ends\r\n\x1B"
        "ignored",
        "lone\rcr and lone\nlf\x07\x08\\\x00!\x1A"s,
        "no end marker at all",
    };
    for (const auto& bytes : samples) {
        Diagnostics all;
        const std::string text = DecompileDocument(bytes);
        // With no 0x1A in the bytes, find gives npos, the largest size, so min keeps them all.
        std::string expected = bytes.substr(0, std::min(bytes.find('\x1A'), bytes.size()));
        if (const auto end = expected.find('\x1B'); end != std::string::npos) {
            // Keeps the 0x1B itself and drops what follows it, such as the word "ignored" above;
            // no 0x1A is added then.
            expected.resize(end + 1);
        } else {
            expected += '\x1A';
        }
        EXPECT_EQ(Compile(text, all), expected) << text;
        EXPECT_FALSE(all.HasErrors()) << text;
    }
}

TEST(DocumentMarkupTest, RandomDocumentsCompileBack) {
    // A fixed seed builds the same documents on each run, so a failure can be repeated.
    std::mt19937 random(99);
    // Bytes weighted toward the markers and line ends.
    const std::string interesting = "\r\n\xDE\xDF*\\\x07\x08 a\x1B";
    for (int trial = 0; trial < 400; ++trial) {
        std::string bytes;
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i) {
            bytes.push_back(random() % 2 ? interesting[random() % interesting.size()]
                                         : static_cast<char>(random() % 256));
        }
        std::string readable = bytes.substr(0, std::min(bytes.find('\x1A'), bytes.size()));
        // Searched only after the cut at 0x1A, so a 0x1B beyond that end does not count.
        if (const auto end = readable.find('\x1B'); end != std::string::npos) {
            readable.resize(end + 1);
        } else {
            readable += '\x1A';
        }
        Diagnostics all;
        const std::string text = DecompileDocument(bytes);
        ASSERT_EQ(Compile(text, all), readable) << text;
        ASSERT_FALSE(all.HasErrors());
    }
}

}  // namespace
}  // namespace kestravon::sources
