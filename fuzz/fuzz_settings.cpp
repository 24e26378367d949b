// Any bytes as the settings file: reading never fails, gives only an engine
// record the settings screen can make, and what it read writes back and
// reads again the same, with every entry it did not know kept.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/shell/settings_file.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SavedSettings read = read_settings_text(bytes);
  if (read.engine && !engine_record_offered(*read.engine)) std::abort();
  const EngineRecord engine = read.engine.value_or(builtin_engine());
  const auto written = settings_text(engine, read.options, read.document);
  if (!written) std::abort();  // what was read is UTF-8 already
  const SavedSettings again = read_settings_text(*written);
  if (again.engine != engine || again.options != read.options) std::abort();
  if (!read.document.empty()) {
    const nlohmann::json before = nlohmann::json::parse(read.document), after = nlohmann::json::parse(again.document);
    for (const auto& [key, value] : before.items())
      if (key != "engine" && key != "options" && after.at(key) != value) std::abort();
  }
  return 0;
}
