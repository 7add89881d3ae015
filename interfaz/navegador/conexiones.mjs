// The tests' own requests (Node's fetch) each go on a connection of their
// own. The stand-in closes a connection that has been idle for five seconds;
// on a loaded machine Node can send its next request on that connection just
// as it closes, and the request fails with "other side closed". Browsers and
// libcurl send such a request again; Node's fetch does not.
const fetchDeNode = globalThis.fetch;
globalThis.fetch = (recurso, opciones = {}) => {
  const cabeceras = new Headers(opciones.headers);
  cabeceras.set("Connection", "close");
  return fetchDeNode(recurso, { ...opciones, headers: cabeceras });
};
