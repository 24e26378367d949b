// Score and Elo difference of a series of games, with a 95% error bar.
//
// The logistic model: a score share p means an Elo difference of
// -400 * log10(1/p - 1). The error bar comes from the variance of one game's
// score (1, 1/2 or 0) around the mean: the standard error of the mean,
// sqrt(variance / games), gives the 95% interval p +- 1.96 * se, and the
// error bar is half the width of that interval on the Elo scale.

const Z95 = 1.959964;

export function eloFromScore(p) {
  if (p <= 0) return -Infinity;
  if (p >= 1) return Infinity;
  return -400 * Math.log10(1 / p - 1);
}

// wins, draws, losses from the first player's view.
export function summarize(wins, draws, losses) {
  const games = wins + draws + losses;
  if (games === 0) return { games, score: NaN, elo: NaN, margin: NaN };
  const p = (wins + draws / 2) / games;
  const variance = (wins * (1 - p) ** 2 + draws * (0.5 - p) ** 2 + losses * p ** 2) / games;
  const se = Math.sqrt(variance / games);
  const low = eloFromScore(p - Z95 * se);
  const high = eloFromScore(p + Z95 * se);
  return { games, score: p, elo: eloFromScore(p), margin: (high - low) / 2 };
}

// "+123 ± 45", with the signs of a one-sided result written out.
export function formatElo({ elo, margin }) {
  if (Number.isNaN(elo)) return '-';
  if (!Number.isFinite(elo)) return elo > 0 ? '+inf (every game won)' : '-inf (every game lost)';
  const bar = Number.isFinite(margin) ? Math.round(margin).toString() : 'inf';
  const sign = elo >= 0 ? '+' : '';
  return `${sign}${Math.round(elo)} ± ${bar}`;
}
