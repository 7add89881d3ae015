// The screens inside Settings, from the main list to the accounts page, and
// the dialogs the phone shows on the way.
import { dialogo, aviso, paginaDeAjustes } from "./piezas.mjs";

// A page drawn behind a dialog or a notice marks nothing itself.
function sinObjetivos(lista) {
  return lista.map((s) => ({ ...s, filas: s.filas.map(({ obj, ...f }) => f) }));
}

// What sits above the about page's rows on some skins.
function arribaDeAcerca(l, e, pagina, y) {
  if (pagina.arriba === "oneui") {
    l.rect(36, y, 1008, 300, "superficie", { r: 52 });
    l.texto(540, y + 150, pagina.modelo, { t: 60, peso: 600, ancla: "middle" });
    l.texto(540, y + 220, "Editar", { t: 40, color: "acento", ancla: "middle" });
    return y + 300;
  }
  if (pagina.arriba === "hyperos") {
    l.rect(48, y + 20, 984, 420, "campo", { r: 48 });
    l.texto(540, y + 220, "Xiaomi HyperOS", { t: 72, peso: 600, ancla: "middle" });
    l.texto(540, y + 300, "OS1.0.6.0", { t: 40, color: "texto2", ancla: "middle" });
    return y + 460;
  }
  if (pagina.arriba === "recuadros") {
    const n = pagina.recuadros.length;
    const w = (1008 - 24 * (n - 1)) / n;
    pagina.recuadros.forEach(([t, v], i) => {
      const x = 36 + i * (w + 24);
      l.rect(x, y + 10, w, 260, "superficie", { r: 40 });
      l.texto(x + 40, y + 110, t, { t: 36, color: "texto2" });
      l.texto(x + 40, y + 200, v, { t: 52, peso: 600 });
    });
    return y + 290;
  }
  return y;
}

function acerca(l, e, k, lista) {
  paginaDeAjustes(l, e, { ...k.acerca, lista, arriba: (y) => arribaDeAcerca(l, e, k.acerca, y) });
}

const AVISO_DE_DESARROLLADOR = {
  oneui: "El modo Desarrollador se ha activado.",
  hyperos: "Ahora es un desarrollador.",
  emui: "Se ha activado el modo desarrollador.",
};

export const PANTALLAS_DE_AJUSTES = {
  "01-ajustes": {
    paso: "Abrir Ajustes y buscar «Acerca del teléfono»",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.principal),
  },
  "02-acerca": {
    paso: "Acerca del teléfono",
    dibujar: (l, e, k) => acerca(l, e, k, k.acerca.lista),
  },
  "03-info-software": {
    paso: "Información del software: número de compilación",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.software),
  },
  "04-desarrollador": {
    paso: "El aviso de desarrollador después de los siete toques",
    aviso: "Ningún paso de la guía muestra esta pantalla.",
    dibujar(l, e, k) {
      acerca(l, e, k, sinObjetivos(k.acerca.lista));
      aviso(l, AVISO_DE_DESARROLLADOR[e.cabecera] ?? "Ya eres desarrollador.");
    },
  },
  "04a-config-adicional": {
    paso: "Entrar en «Configuración adicional»",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.adicional),
  },
  "04b-llegar-a-opciones": {
    paso: "Llegar a las opciones de desarrollador",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.sistema),
  },
  "05-opciones-desarrollador": {
    paso: "Encender la depuración por USB",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.desarrollo),
  },
  "05b-peligro": {
    paso: "Pasar el cartel de peligro",
    dibujar(l, e, k) {
      paginaDeAjustes(l, e, { ...k.desarrollo, lista: sinObjetivos(k.desarrollo.lista) });
      dialogo(l, e, {
        titulo: "Peligro",
        cuenta: true,
        texto: [
          "Una computadora conectada va a poder",
          "instalar apps y controlar el teléfono.",
          "Si alguien te pidió hacer esto por",
          "teléfono, puede ser una estafa.",
        ],
        casilla: { t: "Soy consciente de los posibles riesgos…", obj: true },
        botones: [{ t: "Cancelar" }, { t: "Aceptar (5)", apagado: true, primario: true, obj: true }],
      });
    },
  },
  "06-seguridad": {
    paso: "Seguridad y privacidad",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.seguridad),
  },
  "06b-auto-blocker": {
    paso: "Apagar el Bloqueador automático",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.bloqueador),
  },
  "07-permitir-depuracion": {
    paso: "Permitir la depuración desde esta computadora",
    dibujar(l, e, k) {
      paginaDeAjustes(l, e, { ...k.desarrollo, lista: sinObjetivos(k.desarrollo.lista) });
      dialogo(l, e, {
        titulo: ["¿Permitir la depuración", "por USB?"],
        texto: ["La huella digital de la clave RSA de", "la computadora es:", "3F:A2:9C:41:0B:7E:D5:12:6C:88:E4"],
        casilla: { t: ["Permitir siempre desde esta", "computadora"], obj: true },
        botones: [{ t: "Cancelar" }, { t: "Permitir", primario: true, obj: true }],
      });
    },
  },
  "08-usb": {
    paso: "Usar el USB para transferir archivos",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.usb),
  },
  "09-cuentas": {
    paso: "Quitar todas las cuentas",
    dibujar: (l, e, k) => paginaDeAjustes(l, e, k.cuentas),
  },
};
