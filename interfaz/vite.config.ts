import { configDefaults, defineConfig } from "vitest/config";

// Configuration of the build, with the defaults of the host's own settings
// (MORVASTA_DOMINIO_PROPIO, MORVASTA_HOST_BACKEND and MORVASTA_ENLACE_DE_MAPA in
// cmake/ajustes.cmake).
// (Node's own types are left out of this project, hence the loose reading.)
const entorno = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
const sitioWeb = entorno.MORVASTA_DOMINIO_PROPIO || "morvasta.app";
const hostBackend = entorno.MORVASTA_HOST_BACKEND || "api.morvasta.app";
const enlaceDeMapa = entorno.MORVASTA_ENLACE_DE_MAPA || "https://www.google.com/maps/search/?api=1&query=";

const APARTE = [...configDefaults.exclude, "src/**/*.aparte.test.{ts,tsx}"];

export default defineConfig({
  base: "/",
  define: {
    __MORVASTA_SITIO_WEB__: JSON.stringify(sitioWeb),
    __MORVASTA_ORIGEN_BACKEND__: JSON.stringify(`https://${hostBackend}`),
    __MORVASTA_ENLACE_DE_MAPA__: JSON.stringify(enlaceDeMapa),
  },
  build: {
    // A release build keeps its interface in its own build folder.
    outDir: entorno.MORVASTA_DIST || "dist",
    emptyOutDir: true,
  },
  server: {
    host: "127.0.0.1",
    port: 1420,
    strictPort: true,
  },
  test: {
    setupFiles: ["./preparar-pruebas.ts"],
    // A test waits for events and fake clocks, never for real time; these
    // bounds only stop a broken one, far beyond what a busy machine needs.
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // jsdom's set-up costs each file far more than most of its tests: only
    // components (.test.tsx) get it by default, and a test file that needs a
    // document says so in its first line (`// @vitest-environment jsdom`).
    // Files share their worker's modules and document instead of each
    // loading its own (a third of the time), when the run has one worker
    // and one project, as the test command runs them; a file that replaces a module
    // (vi.mock) would see the copy another file loaded first, so it is named
    // *.aparte.test.* and runs apart, as the lint requires.
    // The drawings' checks regenerate and parse hundreds of files: a
    // project of their own, run apart from the others.
    projects: [
      {
        extends: true,
        test: { name: "componentes", environment: "jsdom", include: ["src/**/*.test.tsx"], exclude: APARTE, isolate: false },
      },
      {
        extends: true,
        test: {
          name: "funciones",
          environment: "node",
          include: ["src/**/*.test.ts", "eslint/**/*.test.mjs", "tipos.test.mjs"],
          exclude: APARTE,
          isolate: false,
        },
      },
      { extends: true, test: { name: "aparte", environment: "jsdom", include: ["src/**/*.aparte.test.{ts,tsx}"] } },
      {
        extends: true,
        // Bounds far beyond what generating and parsing them all takes on a busy machine.
        test: { name: "dibujos", environment: "node", include: ["scripts/**/*.test.mjs"], testTimeout: 900_000, hookTimeout: 900_000 },
      },
    ],
  },
});
