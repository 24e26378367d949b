// The tally of each pairing and the printed table.
import { formatElo, summarize } from './elo.mjs';

export class Tally {
  constructor(pairing) {
    this.pairing = pairing;
    this.wins = 0;
    this.draws = 0;
    this.losses = 0;
    this.ends = new Map(); // why a game ended -> how often
    this.faults = [];
    this.ms = 0;
    this.plies = 0;
  }

  // firstIsWhite: whether the pairing's first engine had white in this game.
  add(game, firstIsWhite) {
    const firstWon = firstIsWhite ? '1-0' : '0-1';
    if (game.result === '1/2-1/2') this.draws++;
    else if (game.result === firstWon) this.wins++;
    else this.losses++;
    this.ends.set(game.why, (this.ends.get(game.why) || 0) + 1);
    if (game.fault) this.faults.push(game.fault);
    this.ms += game.ms;
    this.plies += game.plies;
  }

  games() {
    return this.wins + this.draws + this.losses;
  }
}

function table(rows) {
  const widths = rows[0].map((_, c) => Math.max(...rows.map((r) => r[c].length)));
  return rows.map((r) => r.map((cell, c) => cell.padEnd(widths[c])).join('  ').trimEnd()).join('\n');
}

export function formatReport(tallies) {
  const rows = [['variant', 'velkaro', 'opponent', 'games', 'W/D/L', 'score', 'Elo (95%)', 's/game', 'plies', 'ends']];
  for (const t of tallies) {
    const s = summarize(t.wins, t.draws, t.losses);
    const n = t.games();
    const ends = [...t.ends].map(([why, count]) => `${why} ${count}`).join(', ');
    rows.push([
      t.pairing.variant,
      t.pairing.first.name,
      t.pairing.second.name,
      String(n),
      `${t.wins}/${t.draws}/${t.losses}`,
      n ? `${(100 * s.score).toFixed(1)}%` : '-',
      formatElo(s),
      n ? (t.ms / n / 1000).toFixed(1) : '-',
      n ? String(Math.round(t.plies / n)) : '-',
      ends,
    ]);
  }
  const lines = [table(rows)];
  const faults = tallies.flatMap((t) => t.faults.map((f) => `  ${t.pairing.variant}: ${f.engine}: ${f.text}`));
  lines.push(faults.length ? `\nGames lost by a fault (illegal move, no answer, engine failure):\n${faults.join('\n')}` : '\nNo illegal moves, time-outs or engine failures.');
  return lines.join('\n');
}
