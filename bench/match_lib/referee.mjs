// The referee: the ffish package (a WebAssembly build of a recent
// Fairy-Stockfish), not our own rules library, keeps each game's position,
// checks every move sent and says when and how the game ends.
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

export async function loadFfish() {
  const dirs = (process.env.NODE_PATH || '').split(':').filter((d) => d);
  dirs.push(join(repo, 'build', 'oracle', 'node_modules'));
  const found = dirs.find((d) => existsSync(join(d, 'ffish')));
  if (!found) throw new Error('ffish not found in build/oracle/node_modules (scripts/test.sh installs it) or on NODE_PATH');
  globalThis.fetch = undefined; // its loader then reads the .wasm file rather than fetching it
  const ffish = createRequire(join(found, 'loader.js'))('ffish');
  await new Promise((resolve) => {
    ffish.onRuntimeInitialized = resolve;
  });
  return ffish;
}

export class Referee {
  constructor(ffish, variant, maxPlies) {
    this.board = new ffish.Board(variant);
    this.maxPlies = maxPlies;
    this.moves = [];
  }

  legalMoves() {
    return this.board.legalMoves().split(' ').filter((m) => m);
  }

  // Plays the move if it is legal here; false (and nothing played) otherwise.
  play(move) {
    if (!this.legalMoves().includes(move)) return false;
    this.board.push(move);
    this.moves.push(move);
    return true;
  }

  // Whether the side to move has a move that ends the game at once.
  canEndAtOnce() {
    return this.legalMoves().some((move) => {
      this.board.push(move);
      const over = this.board.isGameOver(false);
      this.board.pop();
      return over;
    });
  }

  whiteToMove() {
    return this.board.turn();
  }

  // Nothing while the game goes on; else { result: '1-0' | '0-1' | '1/2-1/2', why }.
  // Draws that may be claimed (repetition, fifty moves) end the game too.
  outcome() {
    const b = this.board;
    if (b.isGameOver(true)) return { result: b.result(true), why: this.whyOver() };
    if (this.moves.length >= this.maxPlies) return { result: '1/2-1/2', why: 'move cap' };
    return null;
  }

  whyOver() {
    const b = this.board;
    if (!b.isGameOver(false)) return 'repetition or fifty moves';
    if (b.numberLegalMoves() === 0) {
      if (b.isCheck()) return b.variant() === '3check' ? 'mate or third check' : 'checkmate';
      if (b.result(true) === '1/2-1/2') return 'stalemate';
    }
    if (b.isInsufficientMaterial()) return 'insufficient material';
    return "the variant's own end";
  }

  fen() {
    return this.board.fen();
  }

  close() {
    this.board.delete();
  }
}
