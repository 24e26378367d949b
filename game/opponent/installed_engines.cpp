/*
 * Looks for known engine programs on disk and adds them to the engine list. The search path is cut
 * into folders, the extra folders are put behind them, and each known program is taken from the
 * first folder that holds it. Searching and adding are separate steps, joined at start-up by
 * offer_installed_engines.
 */
#include "game/opponent/installed_engines.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "game/opponent/engine_choices.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace game {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr char PATH_SEPARATOR = ';';
constexpr const char* PROGRAM_SUFFIX = ".exe";
#else
constexpr char PATH_SEPARATOR = ':';
constexpr const char* PROGRAM_SUFFIX = "";
#endif

struct KnownEngine {
  const char* name;     // as the engine list shows it
  const char* program;  // the file name, without PROGRAM_SUFFIX
};
constexpr KnownEngine KNOWN_ENGINES[] = {{"Stockfish", "stockfish"}, {"Fairy-Stockfish", "fairy-stockfish"}};

bool is_program(const fs::path& file) {
  std::error_code error;
  // Folders usually carry the execute permission too, so the access test below would not rule them
  // out by itself.
  if (!fs::is_regular_file(file, error)) return false;
#if defined(_WIN32)
  return true;
#else
  return ::access(file.c_str(), X_OK) == 0;
#endif
}

std::vector<fs::path> path_folders(const std::string& search_path) {
  std::vector<fs::path> folders;
  std::size_t start = 0;
  // Reaching size() still handles a last entry that is empty; the step past it then ends the loop.
  // With ':' as separator, "/a::/b" is cut into "/a", "" and "/b", and the empty one is dropped
  // because it is not absolute.
  while (start <= search_path.size()) {
    std::size_t end = search_path.find(PATH_SEPARATOR, start);
    if (end == std::string::npos) end = search_path.size();
    const fs::path folder = search_path.substr(start, end - start);
    if (folder.is_absolute()) folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::vector<fs::path> engine_folders() {
#if defined(_WIN32)
  return {};
#else
  return {"/usr/games"};
#endif
}

std::vector<EngineRecord> find_installed_engines(const std::string& search_path, const std::vector<fs::path>& folders) {
  std::vector<fs::path> searched = path_folders(search_path);
  searched.insert(searched.end(), folders.begin(), folders.end());
  std::vector<EngineRecord> found;
  for (const KnownEngine& engine : KNOWN_ENGINES) {
    const std::string file = std::string(engine.program) + PROGRAM_SUFFIX;
    auto folder =
        std::find_if(searched.begin(), searched.end(), [&](const fs::path& f) { return is_program(f / file); });
    if (folder != searched.end()) found.push_back(added_engine(engine.name, (*folder / file).string()));
  }
  return found;
}

void offer_engines(std::vector<EngineRecord>& offered, const std::vector<EngineRecord>& found) {
  for (const EngineRecord& engine : found) {
    // The list is checked as it grows, so two found engines with the same name or path are also
    // added only once.
    const bool known = std::any_of(offered.begin(), offered.end(), [&](const EngineRecord& e) {
      return e.name == engine.name || e.path == engine.path;
    });
    if (!known) offered.push_back(engine);
  }
}

void offer_installed_engines() {
  // getenv gives null when PATH is not set, and a std::string must not be built from null. The
  // empty text yields no folders, which leaves those of engine_folders().
  const char* search_path = std::getenv("PATH");
  offer_engines(g.chessengines, find_installed_engines(search_path ? search_path : "", engine_folders()));
}

}  // namespace game
