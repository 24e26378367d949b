// One game between two engines, refereed by ffish: each engine gets the
// whole game as "position startpos moves ..." and answers with its move; a
// move the referee does not accept, no answer in time, or an engine that
// dies loses the game for that engine.
import { Referee } from './referee.mjs';
import { UciEngine } from './uci_engine.mjs';

const START_TIMEOUT_MS = 30000; // the WebAssembly engine takes a few seconds to load

// game: { variant, white, black, opening: [moves] } (white and black are engine specs)
// settings: { ffish, movetime, maxPlies }
// Returns { result, why, plies, moves, fault: { engine, text } | null, ms }.
export async function playGame(game, settings) {
  const started = Date.now();
  const referee = new Referee(settings.ffish, game.variant, settings.maxPlies);
  for (const move of game.opening)
    if (!referee.play(move)) throw new Error(`opening move ${move} is illegal in ${game.variant}`);
  const white = new UciEngine(game.white);
  const black = new UciEngine(game.black);
  const finish = (result, why, fault = null) => ({
    result,
    why,
    plies: referee.moves.length,
    moves: [...referee.moves],
    fault,
    ms: Date.now() - started,
  });
  try {
    for (const [engine, loses] of [
      [white, '0-1'],
      [black, '1-0'],
    ]) {
      try {
        await engine.start(game.variant, START_TIMEOUT_MS);
      } catch (error) {
        return finish(loses, 'engine failed to start', { engine: engine.spec.name, text: error.message });
      }
    }
    const go = `go movetime ${settings.movetime}`;
    const answerWithin = Math.max(5000, 20 * settings.movetime);
    for (;;) {
      const over = referee.outcome();
      if (over) return finish(over.result, over.why);
      const whiteMoves = referee.whiteToMove();
      const mover = whiteMoves ? white : black;
      const loses = whiteMoves ? '0-1' : '1-0';
      let move;
      try {
        move = await mover.bestMove(referee.moves, go, answerWithin);
      } catch (error) {
        return finish(loses, 'no move', { engine: mover.spec.name, text: error.message });
      }
      if (!referee.play(move)) {
        const text = `illegal move '${move}' in ${referee.fen()} (after: ${referee.moves.join(' ')})`;
        return finish(loses, 'illegal move', { engine: mover.spec.name, text });
      }
    }
  } finally {
    referee.close();
    await Promise.all([white.close(), black.close()]);
  }
}
