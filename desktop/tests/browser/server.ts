// Serves a built page folder on loopback the way the shell does, policy header included.
import { createHash } from "node:crypto";
import { readFile, readdir } from "node:fs/promises";
import { createServer, type Server } from "node:http";
import { extname, join } from "node:path";

const TYPES: Record<string, string> = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".png": "image/png",
};

async function scriptHashes(dist: string): Promise<string[]> {
  const names = await readdir(join(dist, "assets"));
  const hashes: string[] = [];
  for (const name of names.filter((n) => n.endsWith(".js"))) {
    const bytes = await readFile(join(dist, "assets", name));
    hashes.push(`'sha256-${createHash("sha256").update(bytes).digest("base64")}'`);
  }
  return hashes.sort();
}

export async function servePage(dist: string): Promise<{ origin: string; close(): Promise<void> }> {
  const policy = [
    "default-src 'self'",
    `script-src 'self' ${(await scriptHashes(dist)).join(" ")}`,
    "style-src 'self' 'unsafe-inline'",
    "img-src 'self' data:",
    "connect-src 'self'",
    "object-src 'none'",
    "base-uri 'self'",
  ].join("; ");
  const server: Server = createServer(async (req, res) => {
    const path = new URL(req.url ?? "/", "http://localhost").pathname;
    // The shell's web view never asks for one; the browser does.
    if (path === "/favicon.ico") return void res.writeHead(204).end();
    try {
      const body = await readFile(join(dist, path));
      const headers: Record<string, string> = {
        "content-type": TYPES[extname(path)] ?? "application/octet-stream",
      };
      if (path.endsWith(".html")) headers["content-security-policy"] = policy;
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(500).end();
    }
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const address = server.address();
  const port = typeof address === "object" && address ? address.port : 0;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
