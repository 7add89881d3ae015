const eventosHost = [
  "telefonos-cambiaron",
  "adb-ok",
  "adb-fallo",
  "agente-actualizacion",
  "alta-progreso",
  "actualizacion-progreso",
  "sesion-vencida",
] as const;

export type EventoHost = (typeof eventosHost)[number];
