// What each variant adds to the common evaluation, from white's view (the
// policy of each variant names its own; crazyhouse's are in crazyhouse_terms).
#pragma once

#include "chess/position.h"

namespace tables {

int atomic_terms(const chess::Position& pos);
int king_of_the_hill_terms(const chess::Position& pos);
int racing_terms(const chess::Position& pos);
int three_check_terms(const chess::Position& pos);
int horde_terms(const chess::Position& pos, int endgame);
int suicide_terms(const chess::Position& pos);

}  // namespace tables
