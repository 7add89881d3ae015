// Builds the harness page once for a whole run of the browser suites
// (MORVASTA_BANCO): node construir-banco.mjs FOLDER
import { construirBanco } from "./banco.mjs";

await construirBanco(process.argv[2]);
