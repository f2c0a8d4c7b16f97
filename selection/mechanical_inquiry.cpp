/*
 * Turns the series index into an ordered table of codes, then narrows that table letter by letter.
 * LoadMechanicalCodes has to fill the table first; the other steps treat the selection as a prefix
 * and look at the codes that still begin with it. PickMechanicalLetter appends a letter and lets
 * AutoAdvance fill the rows that follow, while BackUpSelection shortens the prefix again. They
 * share MechanicalSelection and MechanicalRow, and AutoAdvance relies on the row being one more
 * than the selection's length.
 */
#include "selection/mechanical_inquiry.h"

#include <algorithm>
#include <array>
#include <utility>

#include "selection/mechanical_code.h"
#include "selection/series_files.h"
#include "selection/series_header.h"
#include "shell/file_problem_text.h"

namespace kestravon::selection {

namespace {

// The letter of a code at a position (1..8); 0 behind the end of a short code.
char LetterAt(std::string_view code, int position) {
    const auto i = static_cast<std::size_t>(position - 1);
    return i < code.size() ? code[i] : '\0';
}

// A code shorter than the selection fails, since substr then yields fewer characters; an empty
// selection matches every code.
bool BeginsWith(std::string_view code, std::string_view selection) {
    return code.substr(0, selection.size()) == selection;
}

bool AnyCodeBeginsWith(const MechanicalState& state, std::string_view selection) {
    return std::any_of(
        state.MechanicalCodes.begin(), state.MechanicalCodes.end(),
        [selection](const std::string& code) { return BeginsWith(code, selection); });
}

}  // namespace

void OrderMechanicalCodes(std::vector<std::string>& codes) {
    // The trim runs before each pass because exchanges can carry another X code to the end. An X
    // code with X-free codes ordered after it stays in the table, so AutoAdvance has to discard
    // the letter X itself.
    for (bool exchanged = true; exchanged;) {
        while (!codes.empty() && HasUpperX(codes.back())) codes.pop_back();
        exchanged = false;
        for (std::size_t i = 1; i < codes.size(); ++i) {
            if (MechanicalCodeBefore(codes[i], codes[i - 1])) {
                std::swap(codes[i], codes[i - 1]);
                exchanged = true;
            }
        }
    }
}

std::string LoadMechanicalCodes(const console::CatalogDir& dir, MechanicalState& state) {
    state.MechanicalCodes.clear();
    state.leftOut.clear();
    auto file = console::RecordFile::Open(dir, kSeriesIndexName, SeriesHeader::kSize);
    if (!file) return std::string(shell::kNotFoundProblem);
    if (file->RecordCount() == 0) return std::string(kNoSeriesProblem);
    std::array<std::uint8_t, SeriesHeader::kSize> bytes{};
    const std::size_t count = std::min<std::size_t>(file->RecordCount(), kMaxSeries);
    for (std::size_t i = 0; i < count; ++i) {
        if (!file->Read(bytes)) {
            // Codes gathered before the failed read are dropped too, so the caller never gets a
            // partly filled table.
            state.MechanicalCodes.clear();
            state.leftOut.clear();
            return std::string(shell::kUnreadableProblem);
        }
        std::string code = SeriesHeader::Parse(bytes).MechanicalCode;
        // The min stops resize from padding a short code with NUL characters.
        code.resize(std::min<std::size_t>(code.size(), kMechanicalCodeLength));
        if (auto letters = UnknownMechanicalLetters(code); !letters.empty()) {
            state.leftOut.push_back({static_cast<int>(i + 1), std::move(code), std::move(letters)});
            continue;
        }
        state.MechanicalCodes.push_back(std::move(code));
    }
    OrderMechanicalCodes(state.MechanicalCodes);
    // A screen where every pick is refused would look broken; say why instead.
    if (state.MechanicalCodes.empty()) {
        return std::string(kNoSeriesProblem) +
               (state.leftOut.empty() ? " the inquiry offers (every code has an X)"
                                      : " the inquiry offers (every code has an X or a letter "
                                        "that no table has for its position)");
    }
    return {};
}

bool AutoAdvance(MechanicalState& state) {
    // Rows are filled in a copy, so a refusal further down leaves no half-advanced selection
    // behind.
    MechanicalState work = state;
    while (static_cast<int>(work.MechanicalSelection.size()) < kMechanicalCodeLength) {
        std::string letters;
        for (const auto& code : work.MechanicalCodes) {
            if (!BeginsWith(code, work.MechanicalSelection)) continue;
            const char letter = LetterAt(code, work.MechanicalRow);
            if (letter == '\0' || letters.find(letter) != std::string::npos) continue;
            if (letters.size() < 3) letters.push_back(letter);
        }
        // Offers of A and X leave A alone, which is filled in; A, B and X leave a pair, and the
        // loop stops on that row for the user to choose.
        std::erase(letters, 'X');
        if (letters.size() == 2) break;
        if (letters.size() != 1) return false;  // nothing to fill in, nor a pair to choose from
        work.MechanicalSelection.push_back(letters[0]);
        ++work.MechanicalRow;
    }
    state = std::move(work);
    return true;
}

// A selection whose next row still offers a choice is left as it is.
void BackUpSelection(MechanicalState& state) {
    std::string& selection = state.MechanicalSelection;
    if (selection.empty()) return;
    int first = 0;
    int last = 0;
    int matches = 0;
    for (int i = 1; i <= state.MechanicalCodeCount(); ++i) {
        if (!BeginsWith(state.MechanicalCodes[i], selection)) continue;
        if (first == 0) first = i;
        last = i;
        ++matches;
    }
    // A single match offers no choice, so clearing last skips the comparison below.
    if (matches < 2) last = 0;
    if (matches == 0) {
        selection.pop_back();
        --state.MechanicalRow;
    }
    bool open = false;
    if (first > 0 && last > 0) {
        // With eight letters selected this is 9, where LetterAt gives 0 for every loaded code, so
        // duplicate codes do not count as a choice.
        const int next = static_cast<int>(selection.size()) + 1;
        const char firstLetter = LetterAt(state.MechanicalCodes[first], next);
        for (int i = first + 1; i <= last && !open; ++i) {
            open = LetterAt(state.MechanicalCodes[i], next) != firstLetter;
        }
    }
    // Each call drops a letter and tries again until a row is open or the selection is empty. With
    // codes AAAAAAAA and ABAAAAAA, selection AB has one match and shrinks to A; there the second
    // letters differ, so A stays and the row becomes 2.
    if (!open) {
        if (!selection.empty()) selection.pop_back();
        BackUpSelection(state);
        state.MechanicalRow =
            std::min(static_cast<int>(selection.size()) + 1, kMechanicalCodeLength);
    }
}

bool PickMechanicalLetter(MechanicalState& state, char letter) {
    MechanicalState work = state;
    work.MechanicalSelection.push_back(letter);
    if (!AnyCodeBeginsWith(work, work.MechanicalSelection)) return false;
    ++work.MechanicalRow;
    if (static_cast<int>(work.MechanicalSelection.size()) == kMechanicalCodeLength) {
        work.MechanicalRow = kMechanicalCodeLength + 1;
    } else if (!AutoAdvance(work)) {
        return false;
    }
    state = std::move(work);
    return true;
}

}  // namespace kestravon::selection
