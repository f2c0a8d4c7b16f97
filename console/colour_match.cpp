/*
 * Picks terminal colours by how near they look: sRGB bytes become linear light, then CIELAB, and
 * the smallest distance there wins. Two tables, built on first use and then only read, hold the
 * linear value of each byte and the CIELAB of each index; NearestColour searches the second.
 * ColourChoice does the same search over its own list of colours. ColourMean sums in linear light
 * and returns to sRGB bytes only when the mean is asked for.
 */
#include "console/colour_match.h"

#include <cmath>
#include <utility>

namespace kestravon::console {

namespace {

// sRGB transfer function, both ways (IEC 61966-2-1).
double ToLinear(std::uint8_t value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::uint8_t FromLinear(double linear) {
    // The value is clamped before rounding, since a result outside 0..255 would not fit the byte.
    const double v =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255));
}

const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> kTable = [] {
        std::array<double, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[static_cast<std::size_t>(i)] = ToLinear(static_cast<std::uint8_t>(i));
        return table;
    }();
    return kTable;
}

// CIELAB of an sRGB colour, D65 white.
Lab LabOf(Rgb colour) {
    const auto& linear = LinearTable();
    const double r = linear[colour.r];
    const double g = linear[colour.g];
    const double b = linear[colour.b];
    // Dividing by the white point makes x, y and z nearly equal for r = g = b, so a grey gets a
    // and b close to 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The straight piece replaces the cube root near black, where the root is too steep; at t = 0
    // it gives 16/116, so black has lightness 0.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The squared distance: callers only compare distances, and leaving out the root keeps their
// order.
double Distance(const Lab& p, const Lab& q) {
    return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

}  // namespace

Rgb ExtendedColour(int index) {
    // The index must be at least 16. The ramp runs from 8 at index 232 to 238 at 255.
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return Rgb{grey, grey, grey};
    }
    // The cube position is read as three base-6 digits, red first: index 110 gives 94, digits 2,
    // 3, 4, levels 135, 175, 215.
    const int cube = index - 16;
    const auto level = [](int step) {
        return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step);
    };
    return Rgb{level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

Rgb IndexColour(int index) {
    return index < 16 ? kTypicalAnsiPalette[static_cast<std::size_t>(index)]
                      : ExtendedColour(index);
}

namespace {

// CIELAB of every index a terminal may be asked for; worked out once, since pictures ask
// for every cell.
const std::array<Lab, 256>& IndexLabs() {
    static const std::array<Lab, 256> kLabs = [] {
        std::array<Lab, 256> labs{};
        for (int index = 0; index < 256; ++index)
            labs[static_cast<std::size_t>(index)] = LabOf(IndexColour(index));
        return labs;
    }();
    return kLabs;
}

}  // namespace

int NearestColour(Rgb colour, int colours) {
    const Lab target = LabOf(colour);
    const auto& labs = IndexLabs();
    const bool extended = colours >= 256;
    const int first = extended ? 16 : 0;
    const int last = extended ? 255 : (colours >= 16 ? 15 : 7);
    int best = first;
    double bestDistance = INFINITY;
    for (int index = first; index <= last; ++index) {
        const double d = Distance(target, labs[static_cast<std::size_t>(index)]);
        // On a tie the lower index stays, as only a strictly smaller distance replaces it.
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    return best;
}

// The cube's greys lie 36 + 6 + 1 = 43 apart. The list for 256 colours is not sorted by lightness:
// white, 231, comes before the dark 232.
std::vector<int> GreyIndices(int colours) {
    if (colours >= 256) {
        // The cube's diagonal and the ramp of 24.
        std::vector<int> greys{16, 59, 102, 145, 188, 231};
        for (int index = 232; index <= 255; ++index) greys.push_back(index);
        return greys;
    }
    // Dark to light: index 8 is 0x7F and index 7 is 0xE5.
    if (colours >= 16) return {0, 8, 7, 15};
    return {0, 7};
}

ColourChoice::ColourChoice(std::vector<Rgb> colours) : colours_(std::move(colours)) {
    labs_.reserve(colours_.size());
    // Reads the member, since the parameter has been moved from. labs_[i] must stay the CIELAB of
    // colours_[i].
    for (const Rgb colour : colours_) labs_.push_back(LabOf(colour));
}

// With no colours the result is 0, which is then no valid position; a caller must check it before
// indexing.
std::size_t ColourChoice::NearestTo(const Lab& target) const {
    std::size_t best = 0;
    double bestDistance = INFINITY;
    for (std::size_t i = 0; i < labs_.size(); ++i) {
        const double d = Distance(target, labs_[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::size_t ColourChoice::NearestTo(Rgb colour) const { return NearestTo(LabOf(colour)); }

Rgb ColourChoice::NearestOrGrey(Rgb colour) const {
    // The grey of the same lightness: the same luminance.
    const auto& linear = LinearTable();
    const std::uint8_t level = FromLinear(0.2126 * linear[colour.r] + 0.7152 * linear[colour.g] +
                                          0.0722 * linear[colour.b]);
    const Rgb grey{level, level, level};
    const Lab target = LabOf(colour);
    const std::size_t own = NearestTo(target);
    if (own >= colours_.size()) return grey;
    // A tie goes to the listed colour. With only black and white listed, grey 0x80 comes back as
    // itself, at distance 0.
    return Distance(target, LabOf(grey)) < Distance(target, labs_[own]) ? grey : colours_[own];
}

void ColourMean::Add(Rgb colour, int count) {
    const auto& linear = LinearTable();
    sum_[0] += linear[colour.r] * count;
    sum_[1] += linear[colour.g] * count;
    sum_[2] += linear[colour.b] * count;
    count_ += count;
}

Rgb ColourMean::Mean() const {
    if (count_ == 0) return Rgb{0, 0, 0};
    // Equal parts black and white give 0.5 in linear light, which is 188 in sRGB, not 128.
    return Rgb{FromLinear(sum_[0] / count_), FromLinear(sum_[1] / count_),
               FromLinear(sum_[2] / count_)};
}

}  // namespace kestravon::console
