// Preloaded into the WebAssembly fairy-stockfish (node -r): without fetch()
// its loader reads the .wasm file from disk, as it must under node.
globalThis.fetch = undefined;
