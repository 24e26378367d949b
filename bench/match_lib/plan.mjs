// What is played: for each variant, velkaro-engine (the first player of
// every pairing, whose score is reported) against each opponent level.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');

export const VARIANTS = ['chess', '3check', 'kingofthehill', 'racingkings', 'horde', 'crazyhouse', 'suicide', 'atomic'];
export const SKILL_LEVELS = [0, 5, 10, null]; // null: full strength, no Skill Level sent
export const CASUAL_OPPONENT_LEVEL = 10;

const DEBIAN_FAIRY = '/usr/games/fairy-stockfish';
export const DEBIAN_STOCKFISH = '/usr/games/stockfish';
// A recent Fairy-Stockfish as WebAssembly, for atomic, which Debian's 11.1 lacks.
const WASM_FAIRY_UCI = join(repo, 'build', 'opponent', 'node_modules', 'fairy-stockfish-nnue.wasm', 'uci.js');

// `options` (name: value), when given, set the strength in place of the
// full and casual settings, and name the player.
export function velkaro(enginePath, casual, options = null) {
  if (options) return { name: `velkaro ${optionsLabel(options)}`, command: [enginePath], options };
  return {
    name: casual ? 'velkaro casual' : 'velkaro full',
    command: [enginePath],
    options: casual ? { Casual: 'true' } : {},
  };
}

function optionsLabel(options) {
  return Object.entries(options).map(([name, value]) => `${name}=${value}`).join(' ');
}

function fairy(command, label, level) {
  return {
    name: `${label} ${level === null ? 'full' : `skill ${level}`}`,
    command,
    options: level === null ? {} : { 'Skill Level': level },
  };
}

export function debianFairy(level) {
  return fairy([DEBIAN_FAIRY], 'fairy-stockfish 11.1', level);
}

export function wasmFairyInstalled() {
  return existsSync(WASM_FAIRY_UCI);
}

// Its loader would fetch() the .wasm file under a recent node; the preload makes it read the file.
export function wasmFairy(level) {
  return fairy(['node', '-r', join(here, 'no_fetch.cjs'), WASM_FAIRY_UCI], 'fairy-stockfish wasm', level);
}

// Another build of velkaro-engine at full strength (or with `options`), the
// opponent of an A/B test or of a level's calibration.
export function otherVelkaro(enginePath, options = null) {
  if (options) return { name: `other velkaro ${optionsLabel(options)}`, command: [enginePath], options };
  return { name: 'velkaro baseline', command: [enginePath], options: {} };
}

// Debian's Stockfish 15.1 held to a rating (1350 to 2850 on its own scale); chess only.
export function limitedStockfish(elo) {
  return {
    name: `stockfish 15.1 UCI_Elo ${elo}`,
    command: [DEBIAN_STOCKFISH],
    options: { UCI_LimitStrength: 'true', UCI_Elo: elo },
    chessOnly: true,
  };
}

// The pairings of one variant. `opponent(level)` makes the fairy-stockfish at
// that level, or is null when none plays this variant: then velkaro's two
// settings meet each other instead. `withCasual` adds velkaro's casual
// setting against the opponent's skill level 10.
export function pairingsFor(variant, enginePath, opponent, levels, withCasual) {
  const full = velkaro(enginePath, false);
  const casual = velkaro(enginePath, true);
  if (!opponent) return [{ variant, first: full, second: casual }];
  const pairings = levels.map((level) => ({ variant, first: full, second: opponent(level) }));
  if (withCasual)
    pairings.push({ variant, first: casual, second: opponent(CASUAL_OPPONENT_LEVEL) });
  return pairings;
}
