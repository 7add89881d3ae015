// How the location view writes distances, waiting times and positions.

// From 10 km on a whole number; below, one decimal with a comma; under a
// kilometre, the rounded metres.
export function textoDistancia(metros: number): string {
  if (metros >= 1000) {
    const km = metros / 1000;
    return km >= 10 ? `${Math.round(km)} km` : `${km.toFixed(1).replace(".", ",")} km`;
  }
  return `${Math.round(metros)} metros`;
}

export function textoEspera(segundos: number): string {
  if (segundos < 60) return `${segundos} ${segundos === 1 ? "segundo" : "segundos"}`;
  const minutos = Math.floor(segundos / 60);
  return `${minutos} ${minutos === 1 ? "minuto" : "minutos"}`;
}

export const cuatroDecimales = (latitud: number, longitud: number) => `${latitud.toFixed(4)}, ${longitud.toFixed(4)}`;
