// The command line of bench/match.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { VARIANTS } from './plan.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

export const USAGE = `Plays velkaro-engine against fairy-stockfish, refereed by ffish.

  bench/match [options]

  --games N          games per variant and level, an even number (default 20)
  --movetime MS      each engine's time per move: go movetime MS (default 100)
  --parallel N       games played at once (default 1)
  --variants A,B     variants to play (default: ${VARIANTS.join(',')})
  --levels A,B       fairy-stockfish levels: skill levels 0-20 and "full" (default 0,5,10,full)
  --no-casual        leave out velkaro's casual setting against skill level 10
  --max-plies N      a game this long is a draw (default 300)
  --opening-plies N  random plies of each opening (default 4)
  --seed N           seed of the openings (default 1)
  --engine PATH      velkaro-engine (default build/bin/velkaro-engine)
  --against PATH     play another velkaro-engine build instead of fairy-stockfish
                     (an A/B test of a change: velkaro full against that build's full)
  --options A=X,B=Y  UCI options of velkaro in place of its full strength
                     (a level: UCI_LimitStrength=true,UCI_Elo=1520)
  --against-options A=X,B=Y  likewise for the --against build
  --stockfish ELO    play Debian's stockfish held to UCI_Elo ELO (chess only)
  --log FILE         append each game (players, result, moves) to FILE as a line
  --quick            smoke run: 2 games per variant against skill level 10 only
  --help             this text`;

function whole(name, text, min) {
  const n = Number(text);
  if (!Number.isInteger(n) || n < min) throw new Error(`${name} takes a whole number from ${min}, not: ${text}`);
  return n;
}

function level(text) {
  if (text === 'full') return null;
  return whole('--levels', text, 0);
}

// "A=X,B=Y" as { A: 'X', B: 'Y' }.
function uciOptions(flag, text) {
  const options = {};
  for (const pair of text.split(',')) {
    const at = pair.indexOf('=');
    if (at <= 0) throw new Error(`${flag} takes NAME=VALUE pairs separated by commas, not: ${pair}`);
    options[pair.slice(0, at)] = pair.slice(at + 1);
  }
  return options;
}

export function parseOptions(argv) {
  const o = {
    games: 20,
    movetime: 100,
    parallel: 1,
    variants: VARIANTS,
    levels: [0, 5, 10, null],
    casual: true,
    maxPlies: 300,
    openingPlies: 4,
    seed: 1,
    engine: join(repo, 'build', 'bin', 'velkaro-engine'),
    against: null,
    options: null,
    againstOptions: null,
    stockfish: null,
    log: null,
    help: false,
  };
  for (let i = 0; i < argv.length; ++i) {
    const flag = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${flag} needs a value`);
      return argv[++i];
    };
    if (flag === '--games') o.games = whole(flag, value(), 2);
    else if (flag === '--movetime') o.movetime = whole(flag, value(), 1);
    else if (flag === '--parallel') o.parallel = whole(flag, value(), 1);
    else if (flag === '--variants') o.variants = value().split(',');
    else if (flag === '--levels') o.levels = value().split(',').map(level);
    else if (flag === '--no-casual') o.casual = false;
    else if (flag === '--max-plies') o.maxPlies = whole(flag, value(), 1);
    else if (flag === '--opening-plies') o.openingPlies = whole(flag, value(), 0);
    else if (flag === '--seed') o.seed = whole(flag, value(), 0);
    else if (flag === '--engine') o.engine = value();
    else if (flag === '--against') o.against = value();
    else if (flag === '--options') o.options = uciOptions(flag, value());
    else if (flag === '--against-options') o.againstOptions = uciOptions(flag, value());
    else if (flag === '--stockfish') o.stockfish = whole(flag, value(), 1350);
    else if (flag === '--log') o.log = value();
    else if (flag === '--quick') Object.assign(o, { games: 2, levels: [10], casual: false });
    else if (flag === '--help') o.help = true;
    else throw new Error(`unknown option: ${flag}`);
  }
  if (o.stockfish !== null && o.against) throw new Error('--stockfish and --against each name the opponent: give one');
  if (o.stockfish !== null && (o.variants.length !== 1 || o.variants[0] !== 'chess'))
    throw new Error('--stockfish plays chess only: add --variants chess');
  if (o.games % 2) throw new Error('--games takes an even number: each opening is played with both colours');
  const unknown = o.variants.filter((v) => !VARIANTS.includes(v));
  if (unknown.length) throw new Error(`unknown variant: ${unknown.join(', ')}`);
  return o;
}
