import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";
import preact from "@preact/preset-vite";

// The shell serves the page as "/desktop/index.html"; everything else sits at the root.
function pageUnderDesktop(): Plugin {
  return {
    name: "tolvane-page-under-desktop",
    apply: "build",
    enforce: "post",
    generateBundle(_options, bundle) {
      const page = bundle["index.html"];
      if (page?.type !== "asset") return;
      delete bundle["index.html"];
      this.emitFile({ type: "asset", fileName: "desktop/index.html", source: page.source });
    },
  };
}

export default defineConfig({
  base: "/",
  // Each build folder gives its own: Vite refuses a second build beside one that holds the
  // project's cache, and ./test builds the page in several folders at once.
  cacheDir: process.env.TOLVANE_PAGE_CACHE || "node_modules/.vite",
  plugins: [preact({ prefreshEnabled: false, devToolsEnabled: false }), pageUnderDesktop()],
  build: {
    outDir: process.env.TOLVANE_PAGE_OUT || "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    // The shell's policy allows no inline script, so no preload polyfill is injected.
    modulePreload: { polyfill: false },
    target: "es2022",
    rollupOptions: {
      // The recogniser is also an entry of its own, so the browser tests and the benchmark run
      // the very module the page ships. The entry only re-exports that module's chunk and the
      // page never loads it, so cmake/assets.cmake leaves "assets/recognizer-*.js" out of the
      // program.
      input: { index: "index.html", recognition: "src/recognition/index.ts" },
      preserveEntrySignatures: "exports-only",
      output: {
        entryFileNames: (chunk) =>
          chunk.name === "recognition" ? "assets/recognizer-[hash].js" : "assets/[name]-[hash].js",
      },
    },
  },
  test: {
    include: ["tests/unit/**/*.test.ts"],
    environment: "node",
  },
});
