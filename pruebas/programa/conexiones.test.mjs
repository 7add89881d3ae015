// The tests' own requests never go on a connection the server may be closing:
// a server that drops a kept-alive connection as the next request arrives on
// it (an idle close racing that request) still answers every request.
import assert from "node:assert/strict";
import { createServer } from "node:net";
import { it } from "node:test";
import "../../interfaz/navegador/conexiones.mjs";

it("cada pedido de la prueba va por una conexión propia", async () => {
  const servidor = createServer((conexion) => {
    let pedidos = 0;
    conexion.on("data", () => {
      pedidos += 1;
      if (pedidos === 1) conexion.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nKeep-Alive: timeout=5\r\n\r\nok");
      else conexion.destroy();
    });
  });
  await new Promise((listo) => servidor.listen(0, "127.0.0.1", listo));
  const url = `http://127.0.0.1:${servidor.address().port}/`;
  try {
    for (let i = 0; i < 5; i++) assert.equal(await (await fetch(url)).text(), "ok");
  } finally {
    servidor.close();
  }
});
