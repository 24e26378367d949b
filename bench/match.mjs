#!/usr/bin/env node
// Match benchmark: velkaro-engine against Debian's fairy-stockfish 11.1 at
// several skill levels in every variant (atomic against a recent
// Fairy-Stockfish built as WebAssembly, which has it), refereed by ffish.
// Run by hand through bench/match; `bench/match --help` lists the options.
import { appendFileSync, existsSync } from 'node:fs';
import { formatReport, Tally } from './match_lib/report.mjs';
import { makeOpenings } from './match_lib/openings.mjs';
import { parseOptions, USAGE } from './match_lib/options.mjs';
import { debianFairy, limitedStockfish, otherVelkaro, pairingsFor, velkaro, wasmFairy, wasmFairyInstalled, DEBIAN_STOCKFISH } from './match_lib/plan.mjs';
import { playGame } from './match_lib/play_game.mjs';
import { loadFfish } from './match_lib/referee.mjs';
import { killAllEngines, UciEngine } from './match_lib/uci_engine.mjs';

let options;
try {
  options = parseOptions(process.argv.slice(2));
} catch (error) {
  console.error(`${error.message}\n\n${USAGE}`);
  process.exit(2);
}
if (options.help) {
  console.log(USAGE);
  process.exit(0);
}
for (const program of [options.engine, options.against ?? (options.stockfish !== null ? DEBIAN_STOCKFISH : debianFairy(null).command[0])])
  if (!existsSync(program)) {
    console.error(`not found: ${program}`);
    process.exit(2);
  }

// The WebAssembly opponent plays atomic if it starts here; else velkaro's two settings meet.
async function atomicOpponent() {
  if (!wasmFairyInstalled())
    return { opponent: null, note: 'atomic: fairy-stockfish-nnue.wasm is not installed in build/opponent' };
  const probe = new UciEngine(wasmFairy(null));
  try {
    await probe.start('atomic', 30000);
    return { opponent: wasmFairy, note: 'atomic: opponent is fairy-stockfish-nnue.wasm (a recent Fairy-Stockfish as WebAssembly, classical evaluation) under node' };
  } catch (error) {
    return { opponent: null, note: `atomic: fairy-stockfish-nnue.wasm does not run here (${error.message})` };
  } finally {
    await probe.close();
  }
}

const ffish = await loadFfish();
const notes = [];
const games = [];
const tallies = [];
for (const variant of options.variants) {
  let opponent = debianFairy;
  if (variant === 'atomic' && !options.against && options.stockfish === null) {
    const found = await atomicOpponent();
    opponent = found.opponent;
    notes.push(found.note + (opponent ? '' : ': velkaro full strength plays velkaro casual instead'));
  }
  const openings = makeOpenings(ffish, variant, options.games / 2, options.openingPlies, options.seed);
  const first = velkaro(options.engine, false, options.options);
  const pairings = options.against
    ? [{ variant, first, second: otherVelkaro(options.against, options.againstOptions) }]
    : options.stockfish !== null
      ? [{ variant, first, second: limitedStockfish(options.stockfish) }]
      : pairingsFor(variant, options.engine, opponent, options.levels, options.casual);
  for (const pairing of pairings) {
    const tally = new Tally(pairing);
    tallies.push(tally);
    for (const opening of openings)
      for (const firstIsWhite of [true, false]) {
        const [white, black] = firstIsWhite ? [pairing.first, pairing.second] : [pairing.second, pairing.first];
        games.push({ game: { variant, white, black, opening }, tally, firstIsWhite });
      }
  }
}

const started = Date.now();
function printReport() {
  const seconds = (Date.now() - started) / 1000;
  const played = tallies.reduce((n, t) => n + t.games(), 0);
  console.log(`\nMatch: go movetime ${options.movetime} for both engines, ${options.games} games per row ` +
    `(${options.games / 2} openings of ${options.openingPlies} random plies, seed ${options.seed}, each played with both colours), ` +
    `a draw at ${options.maxPlies} plies, ${options.parallel} game(s) at once. Referee: ffish.`);
  console.log('Score and Elo are velkaro\'s. Elo: logistic, -400*log10(1/p - 1) for score share p; the 95% bar is ' +
    '1.96 standard errors of the mean score, from the variance of the per-game scores, taken to the Elo scale (half the interval\'s width).');
  for (const note of notes) console.log(note);
  console.log('');
  console.log(formatReport(tallies));
  console.log(`\n${played} games in ${seconds.toFixed(0)} s` + (played ? `: ${(seconds / played).toFixed(1)} s per game wall time.` : '.'));
}

let interrupted = false;
for (const signal of ['SIGINT', 'SIGTERM'])
  process.on(signal, () => {
    interrupted = true;
    killAllEngines();
    console.log('\nInterrupted; the games finished so far:');
    printReport();
    process.exit(130);
  });

let next = 0;
let done = 0;
async function worker() {
  while (next < games.length && !interrupted) {
    const { game, tally, firstIsWhite } = games[next++];
    const outcome = await playGame(game, { ffish, movetime: options.movetime, maxPlies: options.maxPlies });
    tally.add(outcome, firstIsWhite);
    if (options.log)
      appendFileSync(options.log, `${game.variant}\t${game.white.name}\t${game.black.name}\t${outcome.result}\t` +
        `${outcome.why}\t${outcome.moves.join(' ')}\n`);
    done++;
    console.error(`[${done}/${games.length}] ${game.variant}: ${game.white.name} - ${game.black.name} ${outcome.result} ` +
      `(${outcome.why}, ${outcome.plies} plies, ${(outcome.ms / 1000).toFixed(1)} s)`);
  }
}

try {
  await Promise.all(Array.from({ length: options.parallel }, worker));
} finally {
  killAllEngines();
}
printReport();
