// The options screen's rows beyond the table of choice options: options whose
// values the game finds at run time, added here in the order they are listed.
#include "game/shell/option_rows.h"

namespace game {

std::vector<OptionRow> extra_option_rows() { return {}; }

}  // namespace game
