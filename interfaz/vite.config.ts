import { defineConfig } from "vitest/config";

// Configuration of the build, with the defaults of the host's own settings
// (MORVASTA_DOMINIO_PROPIO, MORVASTA_HOST_BACKEND and MORVASTA_ENLACE_DE_MAPA in
// cmake/ajustes.cmake).
// (Node's own types are left out of this project, hence the loose reading.)
const entorno = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
const sitioWeb = entorno.MORVASTA_DOMINIO_PROPIO || "morvasta.app";
const hostBackend = entorno.MORVASTA_HOST_BACKEND || "api.morvasta.app";
const enlaceDeMapa = entorno.MORVASTA_ENLACE_DE_MAPA || "https://www.google.com/maps/search/?api=1&query=";

export default defineConfig({
  base: "/",
  define: {
    __MORVASTA_SITIO_WEB__: JSON.stringify(sitioWeb),
    __MORVASTA_ORIGEN_BACKEND__: JSON.stringify(`https://${hostBackend}`),
    __MORVASTA_ENLACE_DE_MAPA__: JSON.stringify(enlaceDeMapa),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
  },
  server: {
    host: "127.0.0.1",
    port: 1420,
    strictPort: true,
  },
  test: {
    environment: "jsdom",
    setupFiles: ["./preparar-pruebas.ts"],
    include: ["src/**/*.test.{ts,tsx}", "scripts/**/*.test.mjs"],
    // A test waits for events and fake clocks, never for real time; these
    // bounds only stop a broken one, far beyond what a busy machine needs.
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
