// The bytes a terminal sends: keys, replies and anything a line or a paste may carry,
// through the key parser as the terminal back-end feeds it, and through the start-up
// probe's reading of the replies. The first input byte marks pauses: where it occurs
// again, no byte arrives within the time-out, so sequences are also split.

#include "console/key_parser.h"

#include <optional>

#include "console/terminal_probe.h"
#include "fuzz/support/fuzz_checks.h"
#include "fuzz/support/fuzz_shell.h"

using namespace kestravon;

namespace {

class FuzzBytes : public console::ByteSource {
  public:
    FuzzBytes(std::string_view bytes, std::optional<char> pause) : bytes_(bytes), pause_(pause) {}

    std::optional<std::uint8_t> Next(int) override {
        if (next_ >= bytes_.size()) return std::nullopt;
        const char byte = bytes_[next_++];
        if (pause_ && byte == *pause_) return std::nullopt;
        ++delivered_;
        return static_cast<std::uint8_t>(byte);
    }
    bool Done() const { return next_ >= bytes_.size(); }
    std::size_t Delivered() const { return delivered_; }

  private:
    std::string_view bytes_;
    std::optional<char> pause_;
    std::size_t next_ = 0;
    std::size_t delivered_ = 0;
};

// Entries as a terminfo database names them, so the fallback through them is taken too.
console::KeyStrings SampleKeyStrings() {
    return {{"\x1bOP", console::ExtendedKey(console::scan::kF1)},
            {"\x1b[11~", console::ExtendedKey(console::scan::kF1)},
            {"\x1b[4~", console::ExtendedKey(console::scan::kEnd)},
            {"\x1b[Z", console::ExtendedKey(console::scan::kShiftTab)}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::TextOf(data, size);
    std::optional<char> pause;
    std::string_view bytes = text;
    if (!bytes.empty()) {
        pause = bytes.front();
        bytes.remove_prefix(1);
    }
    console::KeyParser parser(SampleKeyStrings());
    FuzzBytes source(bytes, pause);
    std::size_t results = 0;
    for (std::size_t calls = 0; !source.Done() || parser.HasLookahead(); ++calls) {
        fuzz::Require(calls <= bytes.size() + 1, "every key read takes at least one byte");
        const console::ParsedKey parsed = parser.Next(source, 0);
        if (parsed.kind == console::ParsedKey::Kind::kNone) continue;
        fuzz::Require(!parsed.bytes.empty(), "a key or a reply is made of bytes");
        ++results;
    }
    fuzz::Require(results <= source.Delivered(), "no key comes from nothing");
    console::ParseProbeReplies(text);
    return 0;
}
