// One UCI engine process, spoken to line by line. Every wait has a deadline,
// and close() always leaves no process behind: "quit", then a kill if the
// engine has not gone after a short wait.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

const QUIT_GRACE_MS = 1000;
const running = new Set(); // every engine not yet closed, for killAllEngines()

export class EngineGone extends Error {}
export class EngineTooSlow extends Error {}

export class UciEngine {
  // spec: { name, command: [program, ...args], options: { name: value } }
  constructor(spec) {
    this.spec = spec;
    this.lines = [];
    this.waiter = null;
    this.exited = false;
    this.child = spawn(spec.command[0], spec.command.slice(1), { stdio: ['pipe', 'pipe', 'ignore'] });
    running.add(this);
    this.exitedPromise = new Promise((resolve) => {
      const gone = () => {
        this.exited = true;
        running.delete(this);
        this.wake();
        resolve();
      };
      this.child.on('exit', gone);
      this.child.on('error', gone); // e.g. no such program
    });
    this.child.stdin.on('error', () => {}); // writing to an engine that died is reported by the next wait
    createInterface({ input: this.child.stdout }).on('line', (line) => {
      this.lines.push(line);
      this.wake();
    });
  }

  send(line) {
    if (!this.exited) this.child.stdin.write(line + '\n');
  }

  wake() {
    if (this.waiter) this.waiter();
  }

  // The first line (dropping those before it) that `wanted` accepts.
  async waitFor(wanted, timeoutMs, what) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      while (this.lines.length) {
        const line = this.lines.shift();
        if (wanted(line)) return line;
      }
      if (this.exited) throw new EngineGone(`${this.spec.name} exited while ${what}`);
      const left = deadline - Date.now();
      if (left <= 0) throw new EngineTooSlow(`${this.spec.name} gave no answer within ${timeoutMs} ms while ${what}`);
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, left);
        this.waiter = () => {
          clearTimeout(timer);
          resolve();
        };
      });
      this.waiter = null;
    }
  }

  // Handshake, options, then ready for a new game of `variant`.
  async start(variant, timeoutMs) {
    this.send('uci');
    await this.waitFor((l) => l.trim() === 'uciok', timeoutMs, 'starting');
    // An engine of ordinary chess alone (Stockfish) knows no UCI_Variant.
    const options = { ...(this.spec.chessOnly ? {} : { UCI_Variant: variant }), ...this.spec.options };
    for (const [name, value] of Object.entries(options)) this.send(`setoption name ${name} value ${value}`);
    this.send('ucinewgame');
    this.send('isready');
    // An option the engine does not take would make the row mean something else: stop there.
    const refused = [];
    await this.waitFor((l) => {
      if (/no such option|unknown option|unknown variant|^info string .* takes /i.test(l)) refused.push(l);
      return l.trim() === 'readyok';
    }, timeoutMs, 'setting up');
    if (refused.length) throw new Error(`${this.spec.name} refused its options: ${refused.join('; ')}`);
  }

  // The engine's move after `moves` from the start: its text as sent.
  async bestMove(moves, goCommand, timeoutMs) {
    this.send(moves.length ? `position startpos moves ${moves.join(' ')}` : 'position startpos');
    this.send(goCommand);
    const line = await this.waitFor((l) => l.startsWith('bestmove'), timeoutMs, 'thinking');
    return line.split(/\s+/)[1] ?? '';
  }

  async close() {
    if (this.exited) return;
    this.send('quit');
    const timer = setTimeout(() => this.child.kill('SIGKILL'), QUIT_GRACE_MS);
    await this.exitedPromise;
    clearTimeout(timer);
  }
}

// For an interrupted run: no engine outlives the program.
export function killAllEngines() {
  for (const engine of running) engine.child.kill('SIGKILL');
}
