// The first-run screens (the phone's own set-up assistant), from the
// language choice to the home screen.
import { ALTO, ANCHO } from "./lienzo.mjs";
import { glifo } from "./glifos.mjs";
import {
  barraDeEstado,
  barraDeNavegacion,
  botonDeTexto,
  botonPildora,
  campoDeTexto,
  casilla,
  eleccionEnTarjetas,
  interruptores,
  opciones,
  paginaDeInicio,
  renglones,
  tilde,
} from "./piezas.mjs";

// Google's own screens look the same on every phone, in the phone's colours.
const deGoogle = (e) => ({ ...e, inicio: "material" });

function telefonito(l, x, y, w, h, tono) {
  l.rect(x, y, w, h, "texto2", { r: 36 });
  l.rect(x + 12, y + 12, w - 24, h - 24, tono, { r: 26 });
}

function dibujoDeModo(l, x, y, w, h, i) {
  const cw = Math.min(w, 200);
  const cx = x + (w - cw) / 2;
  telefonito(l, cx, y, cw, h, i === 0 ? "telefonoClaro" : "telefonoOscuro");
  for (let k = 0; k < 4; k++) l.rect(cx + 36, y + 80 + k * 70, cw - 72, 24, i === 0 ? "rayaClara" : "rayaOscura", { r: 12 });
}

function dibujoDeInicio(l, x, y, w, h, i) {
  const cw = Math.min(w, 220);
  const cx = x + (w - cw) / 2;
  telefonito(l, cx, y, cw, h, "fondo");
  const filas = i === 0 ? 4 : 1;
  for (let f = 0; f < filas; f++) for (let c = 0; c < 3; c++) l.circulo(cx + 56 + c * 54, y + 70 + f * 70, 18, "acento", { opacidad: 0.7 });
  if (i === 1) l.rect(cx + 40, y + h - 120, cw - 80, 60, "acentoSuave", { r: 30 });
}

function dibujoDeNavegacion(l, x, y, w, h, i) {
  const cw = Math.min(w, 220);
  const cx = x + (w - cw) / 2;
  telefonito(l, cx, y, cw, h, "fondo");
  if (i === 0) l.rect(cx + cw / 2 - 50, y + h - 44, 100, 10, "texto", { r: 5 });
  else for (let k = 0; k < 3; k++) l.circulo(cx + cw / 2 - 60 + k * 60, y + h - 44, 12, "texto2");
}

function dibujoDeRecientes(l, x, y, w, h, i) {
  const cw = Math.min(w, 220);
  const cx = x + (w - cw) / 2;
  telefonito(l, cx, y, cw, h, "fondo");
  if (i === 0) for (let k = 0; k < 3; k++) l.rect(cx + 40, y + 40 + k * 110, cw - 80, 90, "acentoSuave", { r: 16 });
  else for (let k = 0; k < 2; k++) l.rect(cx + 30 + k * 86, y + 80, 70, h - 200, "acentoSuave", { r: 16 });
}

function dibujoDeFuente(l, x, y, w, h, i) {
  l.texto(x + w / 2, y + h / 2 + 40, "Aa", { t: 150, peso: i === 0 ? 600 : 400, ancla: "middle" });
}

const APPS = [
  ["Billetera de Google", "Pagos"], ["Files de Google", "Archivos"], ["Mensajes", "Comunicación"],
  ["Sopa de letras", "Juegos"], ["Ajedrez rápido", "Juegos"], ["Noticias hoy", "Noticias"],
];

function listaDeApps(l, y, { marcadas, apagadas = false, objFila = -1 }) {
  APPS.forEach(([t, s], i) => {
    const yy = y + i * 150;
    l.rect(72, yy + 25, 100, 100, `i${(i % 6) + 1}`, { r: 26 });
    l.texto(206, yy + 68, t, { t: 44 });
    l.texto(206, yy + 118, s, { t: 34, color: "texto2" });
    if (marcadas) {
      l.circulo(960, yy + 75, 30, apagadas ? "tenue" : "acento");
      tilde(l, 960, yy + 75, "sobreAcento");
    } else {
      casilla(l, 936, yy + 75, true, apagadas ? "tenue" : "acento");
    }
    if (i === objFila) l.objetivo(60, yy + 10, 960, 130, t);
  });
}

export const PANTALLAS_DE_INICIO = {
  "oobe-bienvenida": {
    paso: "Bienvenida de HyperOS con la flecha",
    dibujar(l) {
      l.rect(0, 0, ANCHO, ALTO, "f2");
      l.circulo(180, 500, 520, "f1", { opacidad: 0.85 });
      l.circulo(980, 1300, 620, "f3", { opacidad: 0.8 });
      l.circulo(300, 2100, 520, "f2", { opacidad: 0.9 });
      barraDeEstado(l, { color: "sobreFondo" });
      l.texto(540, 1020, "Xiaomi HyperOS", { t: 96, color: "sobreFondo", peso: 600, ancla: "middle" });
      l.texto(540, 1110, "Hola", { t: 52, color: "sobreFondo", ancla: "middle" });
      l.circulo(540, 2040, 90, "sobreFondo");
      glifo(l, "flecha", 540, 2040, "texto");
      l.objetivo(430, 1930, 220, 220);
      barraDeNavegacion(l, "sobreFondo");
    },
  },
  "oobe-idioma": {
    paso: "Elegir el idioma y comenzar",
    dibujar(l, e) {
      if (e.inicio === "hyperos") {
        paginaDeInicio(l, e, {
          titulo: "Idioma",
          contenido: (y) =>
            opciones(l, e, y + 40, ["Español (América)", "Español (España)", "English (United States)", "Deutsch", "Français", "Italiano", "Português (Brasil)"], { elegida: 0, obj: 0, marca: "tilde" }),
          derecha: { t: "Siguiente", obj: true },
        });
        return;
      }
      paginaDeInicio(l, e, {
        icono: "globo",
        titulo: "Te damos la bienvenida",
        texto: "Elegí un idioma para empezar",
        contenido: () =>
          opciones(l, e, 628, ["English (United States)", "Español (España)", "Español (Latinoamérica)", "Français (France)", "Português (Brasil)", "Italiano (Italia)"], { elegida: 2, obj: 2, marca: "tilde" }),
        derecha: { t: e.inicio === "emui" ? "Siguiente" : "Comenzar", obj: true },
      });
    },
  },
  "oobe-sim": {
    paso: "Omitir la tarjeta SIM",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        icono: "sim",
        titulo: "Agregá una SIM",
        texto: ["Insertá una tarjeta SIM para hacer llamadas", "y usar datos móviles."],
        contenido: (y) => {
          l.camino(`M400 ${y + 140}h200l80 80v400h-280z`, "acentoSuave");
          l.rect(450, y + 300, 180, 200, "acento", { r: 20, opacidad: 0.4 });
        },
        izquierda: { t: "Omitir", obj: true },
        derecha: { t: "Siguiente", apagado: true },
      });
    },
  },
  "oobe-wifi": {
    paso: "Conectarse al WiFi del negocio",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        icono: "wifi",
        titulo: "Conectate a Wi-Fi",
        texto: "Elegí la red del negocio.",
        contenido: (y) =>
          opciones(
            l,
            e,
            y + 20,
            [{ t: "Negocio", s: "Conectado" }, { t: "Casa-2.4G", s: "Protegida" }, { t: "Invitados", s: "Abierta" }, { t: "TP-Link_5G", s: "Protegida" }, { t: "Ver otras redes" }],
            { elegida: 0, obj: 0, alto: 150, marca: "wifi" },
          ),
        izquierda: e.inicio === "hyperos" ? { t: "Saltar" } : undefined,
        derecha: { t: "Siguiente" },
      });
    },
  },
  "oobe-copiar": {
    paso: "No copiar datos de otro teléfono",
    dibujar(l, e) {
      const hyper = e.inicio === "hyperos";
      paginaDeInicio(l, deGoogle(e), {
        icono: "enlace",
        titulo: hyper ? ["Configurar con otro", "dispositivo"] : "Copiar apps y datos",
        texto: ["Podés traer apps, fotos y contactos", "de otro teléfono."],
        contenido: (y) => {
          telefonito(l, 250, y + 120, 220, 420, "acentoSuave");
          telefonito(l, 610, y + 120, 220, 420, "campo");
          l.camino(`M500 ${y + 330}h80`, "acento", { trazo: 8 });
        },
        izquierda: { t: hyper ? "Omitir" : "No copiar", obj: true },
        derecha: { t: "Siguiente" },
      });
    },
  },
  "oobe-google": {
    paso: "Omitir la cuenta de Google",
    dibujar(l, e) {
      paginaDeInicio(l, deGoogle(e), {
        icono: "persona",
        titulo: "Acceder",
        texto: "con tu Cuenta de Google",
        contenido: (y) => {
          campoDeTexto(l, deGoogle(e), 72, y + 40, 936, "Correo electrónico o teléfono");
          l.texto(72, y + 280, "¿Olvidaste el correo electrónico?", { t: 40, color: "acento", peso: 500 });
          l.texto(72, y + 400, "Crear cuenta", { t: 40, color: "acento", peso: 500 });
        },
        izquierda: { t: "Omitir", obj: true },
        derecha: { t: "Siguiente" },
      });
    },
  },
  "oobe-servicios": {
    paso: "Aceptar los servicios de Google",
    dibujar(l, e) {
      paginaDeInicio(l, deGoogle(e), {
        icono: "escudo",
        titulo: "Servicios de Google",
        texto: "Tocá para ver más sobre cada servicio.",
        contenido: (y) =>
          interruptores(l, e, y + 20, [
            { t: "Usar ubicación", s: "Mejora la precisión de las apps" },
            { t: "Buscar redes Wi-Fi", s: "Aunque el Wi-Fi esté desactivado" },
            { t: "Enviar datos de uso", s: "Ayuda a mejorar Android" },
            { t: "Copia de seguridad", s: "Apps, fotos y ajustes" },
          ]),
        derecha: { t: "Aceptar", obj: true },
      });
    },
  },
  "oobe-bloqueo": {
    paso: "Saltar el bloqueo de pantalla",
    dibujar(l, e) {
      const palabra = e.inicio === "hyperos" ? "Saltar" : "Omitir";
      paginaDeInicio(l, e, {
        icono: "huella",
        titulo: "Proteger el teléfono",
        texto: ["Usá tu huella digital o un PIN", "para desbloquear."],
        contenido: (y) => {
          l.circulo(540, y + 420, 200, "acentoSuave");
          glifo(l, "huella", 540, y + 420, "acento");
        },
        izquierda: { t: palabra, obj: true },
        derecha: { t: "Configurar" },
      });
    },
  },
  "oobe-google-extras": {
    paso: "Saltar los extras de Google",
    dibujar(l, e) {
      paginaDeInicio(l, deGoogle(e), {
        icono: "sonido",
        titulo: "Voice Match",
        texto: ["Accedé al Asistente con tu voz", "aunque el teléfono esté bloqueado."],
        contenido: (y) => {
          l.circulo(540, y + 380, 170, "acentoSuave");
          l.rect(500, y + 290, 80, 150, "acento", { r: 40 });
          l.camino(`M460 ${y + 400}a80 80 0 0 0 160 0M540 ${y + 480}v50`, "acento", { trazo: 10 });
        },
        izquierda: { t: "No, gracias", obj: true },
        derecha: { t: "Acepto" },
      });
    },
  },
  "oobe-listo": {
    paso: "La pantalla de inicio: WiFi conectado",
    dibujar(l, e) {
      l.rect(0, 0, ANCHO, ALTO, "f1");
      l.circulo(900, 700, 600, "f2", { opacidad: 0.7 });
      l.circulo(100, 1900, 700, "f3", { opacidad: 0.7 });
      const caja = barraDeEstado(l, { color: "sobreFondo", porcentaje: true });
      l.objetivo(caja.x, caja.y, caja.w, caja.h, "85%");
      l.texto(e.inicio === "hyperos" ? 72 : 540, 420, "10:24", { t: 190, color: "sobreFondo", peso: 300, ancla: e.inicio === "hyperos" ? undefined : "middle" });
      l.texto(e.inicio === "hyperos" ? 80 : 540, 520, "martes, 14 de mayo", { t: 46, color: "sobreFondo", ancla: e.inicio === "hyperos" ? undefined : "middle" });
      const redondo = e.iconos === "circulo";
      for (let f = 0; f < 2; f++) {
        for (let c = 0; c < 4; c++) {
          const x = 150 + c * 260;
          const y = 1500 + f * 280;
          if (redondo) l.circulo(x, y, 78, `i${((f * 4 + c) % 6) + 1}`);
          else l.rect(x - 76, y - 76, 152, 152, `i${((f * 4 + c) % 6) + 1}`, { r: 42 });
        }
      }
      l.rect(60, 2060, 960, 150, "sobreFondo", { r: 75, opacidad: 0.35 });
      l.circulo(150, 2135, 40, "sobreFondo");
      barraDeNavegacion(l, "sobreFondo");
    },
  },
  "oobe-terminos": {
    paso: "Aceptar los términos del teléfono",
    dibujar(l, e) {
      const hyper = e.inicio === "hyperos";
      paginaDeInicio(l, e, {
        icono: "info",
        titulo: hyper ? "Términos y privacidad" : "Términos y condiciones",
        texto: hyper ? undefined : "Leé y aceptá para continuar.",
        contenido: (y) => {
          const fin = renglones(l, 72, y + 40, 936, hyper ? 18 : 22);
          if (hyper) {
            casilla(l, 72, fin + 80, false);
            l.texto(150, fin + 96, "He leído y acepto…", { t: 42 });
            l.objetivo(48, fin + 20, 984, 120, "He leído y acepto…");
          }
        },
        izquierda: e.inicio === "material" ? { t: "Rechazar" } : undefined,
        derecha: { t: hyper ? "Siguiente" : "Aceptar", obj: true },
      });
    },
  },
  "oobe-red-movil": {
    paso: "Red móvil: configurar más tarde",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: "Red móvil",
        texto: ["Agregá un plan de eSIM o insertá", "una tarjeta SIM."],
        contenido: (y) => {
          l.rect(340, y + 100, 400, 400, "campo", { r: 40 });
          for (let i = 0; i < 5; i++) for (let j = 0; j < 5; j++) if ((i * 3 + j * 7) % 4 !== 0) l.rect(380 + i * 66, y + 140 + j * 66, 54, 54, "texto2", { r: 8 });
          l.texto(540, y + 620, "Escanear código QR", { t: 44, color: "acento", peso: 500, ancla: "middle" });
          botonDeTexto(l, 72, 1900, 936, 130, "Configurar más tarde en Ajustes", { obj: true });
        },
        derecha: { t: "Siguiente", apagado: true },
      });
    },
  },
  "oobe-cuenta-marca": {
    paso: "Omitir la cuenta de la marca",
    dibujar(l, e, k) {
      const huawei = k.nombre === "HUAWEI";
      const marca = k.nombre === "Xiaomi" ? "Cuenta Xiaomi" : k.nombre === "Samsung" ? "Samsung account" : `${k.nombre} ID`;
      paginaDeInicio(l, e, {
        icono: "persona",
        titulo: marca,
        texto: "Iniciá sesión para usar los servicios.",
        contenido: (y) => {
          campoDeTexto(l, e, 72, y + 40, 936, "Correo o número de teléfono");
          botonPildora(l, 72, y + 260, 936, 140, "Iniciar sesión");
          if (huawei) {
            const enlace = "¿No tenés una cuenta o olvidaste la contraseña?";
            l.texto(540, y + 512, enlace, { t: 34, color: "acento", peso: 500, ancla: "middle" });
            l.objetivo(48, y + 440, 984, 110, enlace);
            l.rect(0, 0, ANCHO, ALTO, "velo", { opacidad: 0.4 });
            l.rect(36, 1680, 1008, 560, "superficie", { r: 60 });
            ["Registrarse", "Olvidé la contraseña", "Quizás más tarde"].forEach((t, i) => {
              l.texto(540, 1810 + i * 150, t, { t: 46, ancla: "middle", color: i === 2 ? "acento" : "texto" });
            });
            l.objetivo(72, 2060, 936, 140, "Quizás más tarde");
          } else {
            l.texto(540, y + 500, "Crear cuenta", { t: 42, color: "acento", peso: 500, ancla: "middle" });
          }
        },
        izquierda: huawei ? undefined : { t: "Omitir", obj: true },
      });
    },
  },
  "oobe-terminos-marca": {
    paso: "Aceptar los términos de la marca",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: ["Términos y condiciones", "de Samsung"],
        contenido: (y) => {
          const filas = ["Acepto todo", "Términos y condiciones (obligatorio)", "Política de privacidad (obligatorio)", "Servicios de personalización", "Información de marketing"];
          filas.forEach((t, i) => {
            const yy = y + 40 + i * 150;
            casilla(l, 72, yy + 60, i < 3);
            l.texto(160, yy + 76, t, { t: 42, peso: i === 0 ? 600 : undefined });
            if (i === 0) l.rect(72, yy + 140, 936, 2, "linea");
          });
        },
        derecha: { t: "Aceptar", obj: true },
      });
    },
  },
  "oobe-modo-pantalla": {
    paso: "Elegir el modo claro",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: "Modo de pantalla",
        texto: "Elegí cómo se ve el teléfono.",
        contenido: (y) => eleccionEnTarjetas(l, e, y + 60, ["Claro", "Oscuro"], { elegida: 0, obj: 0, dibujo: dibujoDeModo }),
        derecha: { t: "Siguiente" },
      });
    },
  },
  "oobe-region": {
    paso: "Elegir el país",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        icono: "ubicacion",
        titulo: e.inicio === "hyperos" ? "Seleccione su región" : "País o región",
        contenido: (y) => {
          l.rect(72, y + 20, 936, 110, "campo", { r: 55 });
          l.texto(140, y + 90, "Buscar", { t: 40, color: "tenue" });
          opciones(l, e, y + 170, ["Guatemala", "Honduras", "México", "Nicaragua", "Panamá", "Paraguay", "Perú"], { elegida: 1, obj: 1, marca: "tilde" });
        },
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
  "oobe-quien": {
    paso: "Configurar el teléfono para mí",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: ["¿Para quién estás", "configurando este teléfono?"],
        contenido: (y) => {
          [["Para mí", "persona"], ["Para un niño", "mano"]].forEach(([t, g], i) => {
            const yy = y + 80 + i * 260;
            l.rect(72, yy, 936, 220, "campo", { r: 40 });
            l.circulo(190, yy + 110, 60, "acentoSuave");
            glifo(l, g, 190, yy + 110, "acento");
            l.texto(290, yy + 126, t, { t: 48, peso: 500 });
            if (i === 0) l.objetivo(72, yy, 936, 220, t);
          });
        },
      });
    },
  },
  "oobe-apps-play": {
    paso: "Aceptar las apps de la tienda",
    dibujar(l, e) {
      paginaDeInicio(l, deGoogle(e), {
        icono: "apps",
        titulo: "Revisar apps adicionales",
        texto: "Se instalan en segundo plano.",
        contenido: (y) => listaDeApps(l, y + 20, { marcadas: false, apagadas: true }),
        derecha: { t: "Aceptar", obj: true },
      });
    },
  },
  "oobe-ajustes-basicos": {
    paso: "Ajustes básicos: seguir",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: "Ajustes básicos",
        contenido: (y) =>
          interruptores(l, e, y + 40, [
            { t: "Ubicación", s: "Permitir a las apps usar la ubicación" },
            { t: "Actualizaciones automáticas", s: "Descargar por Wi-Fi" },
            { t: "Programa de experiencia", s: "Enviar datos de uso" },
            { t: "Anuncios personalizados", s: "Recomendaciones del sistema" },
          ]),
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
  "oobe-fuente": {
    paso: "Ajustes de fuente: seguir",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: "Ajustes de fuente",
        contenido: (y) => eleccionEnTarjetas(l, e, y + 80, ["MiSans", "Clásica"], { elegida: 0, dibujo: dibujoDeFuente, alto: 560 }),
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
  "oobe-launcher": {
    paso: "Elegir el cajón de aplicaciones",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: "Pantalla de inicio",
        contenido: (y) => eleccionEnTarjetas(l, e, y + 80, ["Clásico", "Cajón de aplicaciones"], { elegida: 1, obj: 1, dibujo: dibujoDeInicio }),
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
  "oobe-apps-getapps": {
    paso: "Destildar las aplicaciones recomendadas",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: "Aplicaciones recomendadas",
        contenido: (y) => {
          botonDeTexto(l, 580, y, 440, 110, "Seleccionar todas", { obj: true, derecha: true, tam: 40 });
          listaDeApps(l, y + 130, { marcadas: true, objFila: 0 });
        },
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
  "oobe-navegacion": {
    paso: "Elegir cómo se navega",
    dibujar(l, e) {
      const hyper = e.inicio === "hyperos";
      paginaDeInicio(l, e, {
        titulo: hyper ? ["Modo de navegación", "del sistema"] : "Navegación del sistema",
        contenido: (y) => eleccionEnTarjetas(l, e, y + 60, hyper ? ["Gestos", "Botones"] : ["Gestos", "Tres botones"], { elegida: 0, dibujo: dibujoDeNavegacion }),
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
  "oobe-recientes": {
    paso: "Diseño de Recientes: seguir",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        titulo: "Diseño de Recientes",
        contenido: (y) => eleccionEnTarjetas(l, e, y + 80, ["Vertical", "Horizontal"], { elegida: 0, dibujo: dibujoDeRecientes }),
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
  "oobe-privacidad": {
    paso: "Aceptar datos y privacidad",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        icono: "escudo",
        titulo: "Datos y privacidad",
        contenido: (y) => renglones(l, 72, y + 40, 936, 20),
        izquierda: { t: "Cancelar" },
        derecha: { t: "Aceptar", obj: true },
      });
    },
  },
  "oobe-fecha-hora": {
    paso: "Comprobar la fecha y la hora",
    dibujar(l, e) {
      paginaDeInicio(l, e, {
        icono: "reloj",
        titulo: "Fecha y hora",
        contenido: (y) => {
          interruptores(l, e, y + 40, [{ t: "Fecha y hora automáticas", s: "Usar la hora de la red" }]);
          l.rect(72, y + 250, 936, 2, "linea");
          l.texto(72, y + 340, "Zona horaria", { t: 44 });
          l.texto(72, y + 400, "GMT-06:00 Tegucigalpa", { t: 36, color: "texto2" });
          l.objetivo(48, y + 270, 984, 170, "Zona horaria");
        },
        derecha: { t: "Siguiente", obj: true },
      });
    },
  },
};
