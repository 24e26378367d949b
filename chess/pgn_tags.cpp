/*
 * Converts between game facts and PGN text: tag lookups, dates, time controls, clock comments,
 * results and variant names. The functions keep no state and may be called in any order. Clocks
 * and variants go both ways: clocks are written in whole seconds but read with fractions too, and
 * one table serves both directions for variants, its row order deciding which spelling is written.
 */
#include <array>
#include <cctype>

#include "chess/pgn.h"

namespace chess::pgn {

// Names are compared case by case, and the first match wins when a tag is repeated. An empty value
// still counts as present.
std::optional<std::string> tag_value(const Tags& tags, std::string_view name) {
  for (const auto& [n, v] : tags)
    if (n == name) return v;
  return std::nullopt;
}

namespace {

// The number in `width` digits, zeros first; question marks when it is unknown (0 or less).
std::string digits(long long value, int width) {
  if (value <= 0) return std::string(std::size_t(width), '?');
  std::string out = std::to_string(value);
  // A number wider than `width` is kept whole: 7 in two digits gives "07", 12345 in four gives
  // "12345".
  return out.size() < std::size_t(width) ? std::string(width - out.size(), '0') + out : out;
}

}  // namespace

std::string date_value(int year, int month, int day) {
  return digits(year, 4) + "." + digits(month, 2) + "." + digits(day, 2);
}

std::string time_control_value(int base_seconds, int increment_seconds) {
  return std::to_string(base_seconds) + "+" + std::to_string(increment_seconds);
}

std::string clock_comment(long long milliseconds) {
  // A negative clock counts as zero, and part seconds are cut off, not rounded: 3723900 ms gives
  // 3723 s, written 1:02:03.
  const long long s = milliseconds < 0 ? 0 : milliseconds / 1000;
  const auto two = [](long long v) { return v == 0 ? std::string("00") : digits(v, 2); };
  return "[%clk " + std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60) + "]";
}

std::optional<long long> clock_in_comment(std::string_view comment) {
  const std::size_t at = comment.find("[%clk ");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view t = comment.substr(at + 6);
  // H:MM:SS, the seconds perhaps with a fraction.
  long long parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    std::size_t n = 0;
    // The limit of six digits keeps the sums from overflowing; a seventh digit is left over and
    // fails the next check.
    while (n < t.size() && n < 6 && std::isdigit(static_cast<unsigned char>(t[n])))
      parts[i] = parts[i] * 10 + (t[n++] - '0');
    if (n == 0) return std::nullopt;
    t.remove_prefix(n);
    if (i < 2) {
      if (t.empty() || t[0] != ':') return std::nullopt;
      t.remove_prefix(1);
    }
  }
  if (parts[1] > 59 || parts[2] > 59) return std::nullopt;
  long long ms = ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000;
  if (!t.empty() && t[0] == '.') {
    t.remove_prefix(1);
    // The first digit is worth 100 ms, then 10, 1 and 0, so ".5" adds 500 and ".1234" adds 123.
    long long scale = 100;
    while (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
      ms += (t[0] - '0') * scale;
      scale /= 10;
      t.remove_prefix(1);
    }
  }
  if (t.empty() || t[0] != ']') return std::nullopt;
  return ms;
}

std::string result_text(Outcome outcome) {
  if (!outcome.over()) return "*";
  switch (outcome.winner) {
    case Winner::White:
      return "1-0";
    case Winner::Black:
      return "0-1";
    default:
      return "1/2-1/2";
  }
}

namespace {

struct VariantName {
  const char* name;
  Variant variant;
  bool chess960;
};
// The names written first; other names read as the same game after them.
constexpr std::array<VariantName, 18> VARIANT_NAMES = {{
    {"Standard", Variant::Standard, false},
    {"Chess960", Variant::Standard, true},
    {"Suicide", Variant::Suicide, false},
    {"Atomic", Variant::Atomic, false},
    {"King of the Hill", Variant::KingOfTheHill, false},
    {"Racing Kings", Variant::RacingKings, false},
    {"Horde", Variant::Horde, false},
    {"Three-check", Variant::ThreeCheck, false},
    {"Crazyhouse", Variant::Crazyhouse, false},
    {"From Position", Variant::Standard, false},
    {"Chess", Variant::Standard, false},
    {"Normal", Variant::Standard, false},
    {"Chess 960", Variant::Standard, true},
    {"Fischerandom", Variant::Standard, true},
    {"KOTH", Variant::KingOfTheHill, false},
    {"Three check", Variant::ThreeCheck, false},
    {"3check", Variant::ThreeCheck, false},
    {"Racingkings", Variant::RacingKings, false},
}};

bool same_words(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// The first fitting row wins, so standard chess with the flag gives "Chess960", not "Chess 960".
// The flag is ignored for other variants.
const char* variant_name(Variant v, bool chess960) {
  for (const VariantName& n : VARIANT_NAMES)
    if (n.variant == v && n.chess960 == (chess960 && v == Variant::Standard)) return n.name;
  return "Standard";
}

// Letter case is ignored. *why is written only when no name fits.
std::optional<NamedVariant> variant_named(std::string_view name, std::string* why) {
  for (const VariantName& n : VARIANT_NAMES)
    if (same_words(name, n.name)) return NamedVariant{n.variant, n.chess960};
  if (why) {
    if (same_words(name, "Antichess"))
      *why = std::string(name) +
             " is not played here: its stalemate goes to the stalemated side, suicide's to the side "
             "with fewer pieces";
    else
      *why = "the variant " + std::string(name) + " is not one this game plays";
  }
  return std::nullopt;
}

}  // namespace chess::pgn
