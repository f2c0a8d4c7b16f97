#pragma once
// A results list over fixture parts: the shell on a headless back-end whose keys can also
// arrive in the middle of work, an inquiry state filled with parts directly, and the list
// run until Esc.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "selection/found_parts.h"
#include "selection/inquiry_state.h"
#include "selection/real6.h"
#include "selection/results_list.h"
#include "tests/shell/shell_harness.h"

namespace kestravon::testing {

// The headless back-end, plus one key that turns up while the program polls, after a
// given number of polls: a key pressed while the list is still moving.
class PollingBackend : public console::HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    void PressDuringWork(int afterPolls, console::KeyPress key) {
        pollsLeft_ = afterPolls;
        key_ = key;
    }
    std::optional<console::KeyPress> NextKey(bool wait) override {
        if (!wait && key_ && pollsLeft_-- <= 0) {
            const auto key = key_;
            key_.reset();
            return key;
        }
        return HeadlessBackend::NextKey(wait);
    }

  private:
    int pollsLeft_ = 0;
    std::optional<console::KeyPress> key_;
};

inline selection::Real6 Real(double value) { return selection::Real6::FromDouble(value); }

// Value columns 1..5 (numbers with their decimals) and 6..7 (texts).
struct SeriesColumns {
    console::OneBasedArray<std::string, 7> heading1{"Resistance", "Tol",  "TC",  "Power",
                                                    "Turns",      "Term", "Pack"};
    console::OneBasedArray<std::string, 7> heading2{"ohms", "%", "ppm", "W", "", "", ""};
    console::OneBasedArray<std::uint8_t, 5> decimals{0, 1, 0, 2, 0};
};

inline selection::SeriesHeader SeriesHeader(const SeriesColumns& columns = {}) {
    selection::SeriesHeader header;
    header.MechanicalCode = "CCLSSLBT";
    header.ColumnHeading1 = columns.heading1;
    header.ColumnHeading2 = columns.heading2;
    header.ColumnDecimals = columns.decimals;
    return header;
}

inline selection::PartRecord Part(std::string model, console::OneBasedArray<double, 5> values,
                                  console::OneBasedArray<std::string, 2> texts = {"PC", "Bulk"}) {
    selection::PartRecord record;
    record.ModelNumber = std::move(model);
    for (int c = 1; c <= 5; ++c) record.Value(c) = Real(values[c]);
    record.ColumnText = std::move(texts);
    return record;
}

// Parts M001, M002, ... whose first value is their number times 10.
inline std::vector<selection::PartRecord> NumberedParts(int count) {
    std::vector<selection::PartRecord> parts;
    for (int n = 1; n <= count; ++n) {
        std::string model = std::to_string(n);
        model = "M" + std::string(3 - std::min<std::size_t>(3, model.size()), '0') + model;
        parts.push_back(Part(model, {10.0 * n, 1, 100, 0.5, 25}));
    }
    return parts;
}

struct ResultsHarness : BasicShellHarness<PollingBackend> {
    explicit ResultsHarness(bool mono = false) : BasicShellHarness(mono) {
        state.Header = SeriesHeader();
        program.HelpPages.Set(8, HelpPage("Sort help", {"Pick a parameter"}));
        program.HelpPages.Set(9, HelpPage("List help", {"Scroll the list"}));
        program.HelpPages.Set(19, HelpPage("Sorting", {"Please wait", "", "", "", ""}));
    }

    void SetParts(const std::vector<selection::PartRecord>& parts) {
        selection::ReleaseFoundParts(console.Heap(), state);
        for (const auto& p : parts) selection::AddFoundPart(console.Heap(), state, p);
    }

    // Runs the list with the script, which is expected to end it with Esc; true if it did.
    bool Browse(const std::string& script) {
        backend.Type(script);
        try {
            selection::BrowseResults(program, state);
        } catch (const console::ProgramExit&) {
            return false;
        }
        return backend.KeysLeft() == 0;
    }

    // Runs the list with the script and stops it where the script runs out; the screen
    // then shows the list as the keys left it.
    void BrowseUntilOut(const std::string& script) {
        backend.Type(script);
        try {
            selection::BrowseResults(program, state);
            ADD_FAILURE() << "the list closed before the script ran out";
        } catch (const console::ProgramExit&) {
        }
    }

    selection::InquiryState state;
};

}  // namespace kestravon::testing
