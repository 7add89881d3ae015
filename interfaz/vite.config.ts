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
    // A budget for a test on a machine busy with other builds, not a speed
    // check: the default five seconds fail slow runs that would pass.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
