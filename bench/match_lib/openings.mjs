// Openings: a few random legal plies from the start, drawn by the referee
// with a fixed seed, so that a run can be repeated and every opponent level
// of a variant meets the same openings.
import { Referee } from './referee.mjs';

// xorshift32 over a seed mixed from the run's seed and the variant's name.
function randomSource(seed, variant) {
  let state = (seed ^ 0x9e3779b9) >>> 0;
  for (const ch of variant) state = (Math.imul(state ^ ch.charCodeAt(0), 0x01000193) >>> 0) || 1;
  return () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state / 4294967296;
  };
}

// `count` openings of `plies` plies each. None of them ends the game or lets
// the side to move end it at once (random plies in atomic often would).
export function makeOpenings(ffish, variant, count, plies, seed) {
  const random = randomSource(seed, variant);
  const openings = [];
  for (let tries = 0; openings.length < count; ++tries) {
    if (tries > 100 * count) throw new Error(`no ${plies}-ply opening in ${variant} leaves the game going`);
    const referee = new Referee(ffish, variant, Infinity);
    for (let i = 0; i < plies && !referee.outcome(); ++i) {
      const legal = referee.legalMoves();
      referee.play(legal[Math.floor(random() * legal.length)]);
    }
    if (!referee.outcome() && !referee.canEndAtOnce()) openings.push(referee.moves.slice());
    referee.close();
  }
  return openings;
}
