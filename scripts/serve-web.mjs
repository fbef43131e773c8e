// Serves the built web page on this machine only: node scripts/serve-web.mjs DIR [PORT].
// Port 0 (the default) takes any free port, and so does a port that is taken. Prints the address
// as http://localhost:PORT/ once listening. Only files inside DIR are served, to GET and HEAD.
import { createServer } from 'node:http';
import { stat, readFile } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// Compressed copies by path, kept while the file's time and size stay the same.
const compressed = new Map();

function gzipped(file, info, body) {
  const key = `${info.mtimeMs}:${info.size}`;
  const known = compressed.get(file);
  if (known && known.key === key) {
    return known.body;
  }
  const made = gzipSync(body, { level: 9 });
  compressed.set(file, { key, body: made });
  return made;
}

export function startServer(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) {
      path += 'index.html';
    }
    const file = resolve(join(root, path));
    if (!file.startsWith(root + sep) || path.includes('\0')) {
      response.writeHead(404).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) {
        throw new Error('not a file');
      }
      let body = await readFile(file);
      const headers = {
        'Content-Type': Types[extname(file)] || 'application/octet-stream',
        // The service worker keeps the offline copy; the browser's own cache asks every time.
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = gzipped(file, info, body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node scripts/serve-web.mjs DIR [PORT]');
    process.exit(2);
  }
  let server;
  try {
    server = await startServer(dir, Number(port || 0));
  } catch (error) {
    if (error.code !== 'EADDRINUSE') {
      throw error;
    }
    console.error(`port ${port} is taken; using a free one`);
    server = await startServer(dir, 0);
  }
  console.log(`http://localhost:${server.address().port}/`);
}
