#!/usr/bin/env node
// A minimal UCI front (perft only) over the ffish package, a WebAssembly build
// of a recent Fairy-Stockfish. It serves as the reference for atomic chess,
// which the Debian fairy-stockfish lacks, and for racing kings, whose ending
// that build gets wrong. Needs `npm install ffish` beside it or on NODE_PATH.
const readline = require('readline');
// Its loader would try fetch() on the .wasm path under a recent Node; make it read the file.
globalThis.fetch = undefined;
const ffish = require('ffish');

ffish.onRuntimeInitialized = () => {
  let variant = 'chess';
  let is960 = false;
  let board = null;
  const rl = readline.createInterface({ input: process.stdin });

  // A finished game has no moves. isGameOver(false) leaves out draw claims
  // (repetition, fifty moves), which must not cut the tree; it does count
  // insufficient material, after which perft goes on as in Stockfish.
  function movesOf(b) {
    if (b.isGameOver(false) && !b.isInsufficientMaterial()) return [];
    return b.legalMoves().split(' ').filter((m) => m);
  }

  function perft(b, depth) {
    if (depth === 0) return 1;
    const moves = movesOf(b);
    if (depth === 1) return moves.length;
    let n = 0;
    for (const m of moves) {
      b.push(m);
      n += perft(b, depth - 1);
      b.pop();
    }
    return n;
  }

  rl.on('line', (line) => {
    const w = line.trim().split(/\s+/);
    if (w[0] === 'quit') {
      process.exit(0);
    } else if (w[0] === 'setoption') {
      const vi = w.indexOf('value');
      const name = w.slice(2, vi).join(' ');
      const value = w.slice(vi + 1).join(' ');
      if (name === 'UCI_Variant') variant = value;
      if (name === 'UCI_Chess960') is960 = value === 'true';
    } else if (w[0] === 'position') {
      const mi = w.indexOf('moves');
      const end = mi < 0 ? w.length : mi;
      if (board) board.delete();
      const fen = w[1] === 'fen' ? w.slice(2, end).join(' ') : ffish.startingFen(variant);
      board = new ffish.Board(variant, fen, is960);
      if (mi >= 0) for (const m of w.slice(mi + 1)) board.push(m);
    } else if (w[0] === 'go' && w[1] === 'perft') {
      const depth = parseInt(w[2], 10);
      const moves = movesOf(board);
      let total = 0;
      const lines = [];
      for (const m of moves) {
        board.push(m);
        const n = perft(board, depth - 1);
        board.pop();
        total += n;
        lines.push(`${m}: ${n}`);
      }
      process.stdout.write(lines.join('\n') + (lines.length ? '\n' : '') + `\nNodes searched: ${total}\n\n`);
    } else if (w[0] === 'd') {
      process.stdout.write(`Fen: ${board.fen()}\n`);
    }
  });
};
