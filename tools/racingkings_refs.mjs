#!/usr/bin/env node
// Compares the two racing-kings references with each other: the ffish package
// (a recent Fairy-Stockfish as WebAssembly) and the chessops package (the
// rules Lichess plays). At every ply of random games, and on random positions
// near the finish, both must agree on the legal moves, on whether the game is
// over and on its result. Prints every disagreement with its FEN. With
// --ours ENGINE, a UCI engine (velkaro-engine) must also give the same legal
// moves, and none once the game is over.
//
//   node tools/racingkings_refs.mjs [--games N] [--setups N] [--seed S] [--ours ENGINE]
//
// Needs ffish and chessops in build/oracle/node_modules or on NODE_PATH
// (npm install --prefix build/oracle ffish@0.7.10 chessops).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

function findModules() {
  const dirs = (process.env.NODE_PATH || '').split(':').filter((d) => d);
  dirs.push(join(here, '..', 'build', 'oracle', 'node_modules'));
  for (const d of dirs) if (existsSync(join(d, 'ffish')) && existsSync(join(d, 'chessops'))) return d;
  console.error('ffish and chessops not found (NODE_PATH or build/oracle/node_modules)');
  process.exit(2);
}

// chessops is an ES module: import it through its package's export map.
async function importChessops(modules, sub) {
  const pkg = JSON.parse(readFileSync(join(modules, 'chessops', 'package.json'), 'utf8'));
  const target = pkg.exports['./*'].import.replace('*', sub);
  return import(pathToFileURL(join(modules, 'chessops', target)).href);
}

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 ? parseInt(process.argv[i + 1], 10) : fallback;
}

// Small seeded generator (mulberry32), so a run can be repeated.
function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const modules = findModules();
const { RacingKings } = await importChessops(modules, 'variant');
const { parseFen, makeFen } = await importChessops(modules, 'fen');
const { makeSquare } = await importChessops(modules, 'util');
globalThis.fetch = undefined; // ffish's loader reads the .wasm file instead
const ffish = createRequire(join(modules, 'x.js'))('ffish');
await new Promise((resolve) => {
  if (ffish.Board) resolve();
  else ffish.onRuntimeInitialized = resolve;
});

// A UCI engine asked for its legal moves ("go perft 1") in each position.
function uciEngine(path) {
  const child = spawn(path, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout });
  let waiting = null;
  let moves = [];
  let note = '';
  lines.on('line', (line) => {
    const m = /^(\S+): \d+$/.exec(line);
    if (m) moves.push(m[1]);
    else if (line.startsWith('info string')) note = line;
    else if ((line.startsWith('Nodes searched') || line.startsWith('bestmove')) && waiting) {
      // "bestmove" instead of a count: the engine rejected the position.
      const done = waiting;
      waiting = null;
      done(line.startsWith('bestmove') ? [`(rejected: ${note})`] : moves.sort());
    }
  });
  child.stdin.write('setoption name UCI_Variant value racingkings\n');
  return {
    moves(fen) {
      moves = [];
      return new Promise((resolve) => {
        waiting = resolve;
        child.stdin.write(`position fen ${fen}\ngo perft 1\n`);
      });
    },
    close() {
      child.stdin.end('quit\n');
    },
  };
}
const oursAt = process.argv.indexOf('--ours');
const ours = oursAt > 0 ? uciEngine(process.argv[oursAt + 1]) : null;

const games = option('--games', 2000);
const setups = option('--setups', 20000);
const rng = generator(option('--seed', 1));
const stats = { games: 0, plies: 0, finished: { '1-0': 0, '0-1': 0, '1/2-1/2': 0 }, followed: 0, setups: 0 };
const disagreements = [];
const oursDiffer = [];
stats.ours = 0;

function chessopsView(pos) {
  const moves = [];
  for (const [from, dests] of pos.allDests()) for (const to of dests) moves.push(makeSquare(from) + makeSquare(to));
  const outcome = pos.outcome();
  let result = '*';
  if (outcome) result = outcome.winner === 'white' ? '1-0' : outcome.winner === 'black' ? '0-1' : '1/2-1/2';
  return { moves: moves.sort(), over: pos.isEnd(), result };
}

function ffishView(board) {
  // No draw claims (repetition, fifty moves): only the game's own end.
  return { moves: board.legalMoves().split(' ').filter((m) => m).sort(), over: board.isGameOver(false), result: board.result(false) };
}

// Black's king on the eighth rank with black to move cannot come from a game:
// the game ended when it got there.
function reachable(pos) {
  const k = pos.board.kingOf('black');
  return !(pos.turn === 'black' && k !== undefined && k >= 56);
}

async function compare(pos, board, where) {
  const a = ffishView(board);
  const b = chessopsView(pos);
  const fen = makeFen(pos.toSetup());
  const same = a.over === b.over && a.result === b.result && a.moves.join() === b.moves.join();
  if (!same) {
    disagreements.push({ where, fen, reachable: reachable(pos), ffish: a, chessops: b });
    return null;
  }
  if (ours) {
    const mine = await ours.moves(fen);
    stats.ours++;
    if (mine.join() !== a.moves.join()) {
      oursDiffer.push({ where, fen, ours: mine, ffish: a });
      return null;
    }
  }
  return a;
}

async function play(pos, board, where, bias) {
  for (let ply = 0; ply < 400; ++ply) {
    stats.plies++;
    const view = await compare(pos, board, `${where} ply ${ply}`);
    if (!view) return;
    if (view.over) {
      stats.finished[view.result]++;
      return;
    }
    if (view.moves.length === 0) return;
    // With some bias, race a king up the board so games end by the finish.
    let choice = view.moves;
    if (rng() < bias) {
      const king = makeSquare(pos.board.kingOf(pos.turn));
      const up = view.moves.filter((m) => m.startsWith(king) && m[3] > m[1]);
      if (up.length) choice = up;
    }
    const m = choice[Math.floor(rng() * choice.length)];
    const whiteHome = pos.turn === 'white' && m[3] === '8' && m.startsWith(makeSquare(pos.board.kingOf('white')));
    pos.play({ from: parseSquare(m.slice(0, 2)), to: parseSquare(m.slice(2, 4)) });
    board.push(m);
    if (whiteHome && !pos.isEnd()) stats.followed++;
  }
}

function parseSquare(s) {
  return s.charCodeAt(0) - 97 + 8 * (s.charCodeAt(1) - 49);
}

// Random games from the start.
for (let g = 0; g < games; ++g) {
  const pos = RacingKings.default();
  const board = new ffish.Board('racingkings');
  await play(pos, board, `game ${g}`, [0, 0.3, 0.7][g % 3]);
  board.delete();
  stats.games++;
}

// Random positions near the finish: kings on the top three ranks, up to four
// other pieces, either side to move; kept when chessops accepts them (no
// check), then played out.
const pieces = 'NBRQnbrq';
for (let s = 0; s < setups; ++s) {
  const rows = Array.from({ length: 8 }, () => Array(8).fill(''));
  const put = (c, minRank) => {
    for (;;) {
      const f = Math.floor(rng() * 8);
      const r = minRank + Math.floor(rng() * (8 - minRank));
      if (!rows[r][f]) return (rows[r][f] = c);
    }
  };
  put('K', 5);
  put('k', 5);
  const extra = Math.floor(rng() * 5);
  for (let i = 0; i < extra; ++i) put(pieces[Math.floor(rng() * pieces.length)], 3);
  const placement = rows
    .reverse()
    .map((row) => {
      let out = '';
      let empty = 0;
      for (const c of row) {
        if (!c) ++empty;
        else {
          if (empty) out += empty;
          empty = 0;
          out += c;
        }
      }
      return out + (empty ? empty : '');
    })
    .join('/');
  const fen = `${placement} ${rng() < 0.5 ? 'w' : 'b'} - - 0 1`;
  const setup = parseFen(fen);
  if (setup.isErr) continue;
  const made = RacingKings.fromSetup(setup.unwrap());
  if (made.isErr) continue;
  stats.setups++;
  const board = new ffish.Board('racingkings', fen);
  await play(made.unwrap(), board, `setup ${fen}`, 0.5);
  board.delete();
}

// The racing-kings positions of the perft tests.
const cases = readFileSync(join(here, '..', 'tests', 'data', 'perft_cases.txt'), 'utf8')
  .split('\n')
  .map((line) => line.split('|').map((p) => p.trim()))
  .filter((p) => p[0] === 'racingkings');
for (const [, given] of cases) {
  const fen = given === 'startpos' ? makeFen(RacingKings.default().toSetup()) : given;
  const pos = RacingKings.fromSetup(parseFen(fen).unwrap()).unwrap();
  const board = new ffish.Board('racingkings', fen);
  const view = await compare(pos, board, 'perft case');
  if (view) console.log(`same: ${fen}: over=${view.over} result=${view.result} moves=${view.moves.length}`);
  board.delete();
}

console.log(`random games: ${stats.games}, positions compared in all: ${stats.plies}`);
console.log(`finished: white ${stats.finished['1-0']}, black ${stats.finished['0-1']}, drawn ${stats.finished['1/2-1/2']}`);
console.log(`white reached the eighth rank and black could still follow: ${stats.followed} times`);
console.log(`random positions near the finish accepted: ${stats.setups}`);
const shown = new Set();
for (const d of disagreements) {
  const key = `${d.fen}`;
  if (shown.has(key)) continue;
  shown.add(key);
  console.log(`DISAGREE (${d.reachable ? 'reachable' : 'cannot arise in a game'}) ${d.fen} [${d.where}]`);
  console.log(`  ffish:    over=${d.ffish.over} result=${d.ffish.result} moves=${d.ffish.moves.join(' ')}`);
  console.log(`  chessops: over=${d.chessops.over} result=${d.chessops.result} moves=${d.chessops.moves.join(' ')}`);
}
const real = disagreements.filter((d) => d.reachable).length;
console.log(`${disagreements.length} disagreement(s), ${real} in positions a game can reach`);
if (ours) {
  ours.close();
  for (const d of oursDiffer.slice(0, 20)) {
    console.log(`OURS DIFFER ${d.fen} [${d.where}]`);
    console.log(`  ours:  ${d.ours.join(' ')}`);
    console.log(`  ffish: over=${d.ffish.over} result=${d.ffish.result} moves=${d.ffish.moves.join(' ')}`);
  }
  console.log(`${process.argv[oursAt + 1]}: ${stats.ours} positions compared, ${oursDiffer.length} differ from both references`);
}
process.exit(real || oursDiffer.length ? 1 : 0);
