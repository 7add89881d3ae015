// The brand skins: each list in order, every step either the generic step
// with the same screen (the same occurrence of that screen in the generic
// list), changed where the brand differs, a shared first-run step, or the
// brand's own. The list is expanded once, when the catalogue loads.
import {
  avisoBloqueadorAutomatico,
  ayudaBloqueadorAutomatico,
  ayudaInterruptor,
  ayudaListaDeAjustes,
  ayudaSieteToques,
  pasoCuentaDeMarca,
  pasoCuentaHuawei,
  textoSeptimoToque,
} from "./comunes";
import { p, type PasoAsistente } from "./tipos";

type CampoQuitable = "variantes" | "queVaAPasar" | "repeticiones" | "aviso" | "comprobacion";

// Fields that replace the generic step's; `sin` names the ones the step drops.
export type Cambios = Partial<Omit<PasoAsistente, "pantalla">> & { sin?: readonly CampoQuitable[] };

export type Entrada =
  | { de: "generico"; pantalla: string; cambios?: Cambios }
  | { de: "compartido"; pantalla: string }
  | { de: "propio"; paso: PasoAsistente };

const g = (pantalla: string, cambios?: Cambios): Entrada => ({ de: "generico", pantalla, cambios });
const c = (pantalla: string): Entrada => ({ de: "compartido", pantalla });
const propio = (paso: PasoAsistente): Entrada => ({ de: "propio", paso });

const SEGURIDAD_ONEUI6: PasoAsistente = {
  pantalla: "06-seguridad",
  titulo: "Apagá el «Bloqueador automático»",
  instruccion: "Volvé a Ajustes, entrá en «Seguridad y privacidad» y apagá ese interruptor.",
  variantes: "En equipos Samsung recientes aparece como «Auto Blocker».",
  aviso: avisoBloqueadorAutomatico,
  ayuda: ayudaBloqueadorAutomatico,
};

const ONEUI6: readonly Entrada[] = [
  g("oobe-idioma"),
  c("oobe-terminos"),
  g("oobe-copiar"),
  g("oobe-wifi"),
  c("oobe-red-movil"),
  g("oobe-google"),
  g("oobe-servicios"),
  g("oobe-bloqueo"),
  g("oobe-google-extras"),
  propio(pasoCuentaDeMarca("Samsung")),
  c("oobe-terminos-marca"),
  c("oobe-modo-pantalla"),
  g("oobe-listo"),
  g("01-ajustes"),
  g("01-ajustes", {
    variantes: "En otros equipos aparece como «Información del teléfono» o «Sobre el teléfono».",
  }),
  g("02-acerca", {
    titulo: "Entrá en «Información del software»",
    instruccion: "Dentro de esa pantalla, tocá la línea «Información del software».",
    variantes: "También puede decir «Versión de software».",
    aviso: { titulo: "Por qué hay un paso más acá", texto: "En los Samsung el número de compilación no está a la vista: vive un nivel más adentro. En Xiaomi, Motorola y Tecno este paso no existe." },
    ayuda: ayudaListaDeAjustes,
    sin: ["queVaAPasar", "repeticiones"],
  }),
  propio({
    pantalla: "03-info-software",
    comprobacion: "depuracion",
    titulo: "Tocá 7 veces seguidas en «Número de compilación»",
    instruccion: "Tocá esa línea siete veces, rápido y sin parar.",
    variantes: "También puede decir «Número de versión» o «Build number».",
    queVaAPasar: textoSeptimoToque,
    repeticiones: 7,
    ayuda: ayudaSieteToques,
  }),
  g("04b-llegar-a-opciones", {
    titulo: "Volvé a Ajustes y entrá en «Opciones de desarrollador»",
    instruccion: "Tocá el botón de atrás hasta llegar a Ajustes: abajo del todo hay una opción nueva.",
    variantes: "También aparece como «Ajustes de desarrollador».",
  }),
  g("05-opciones-desarrollador", {
    titulo: "Encendé «Depuración USB»",
    variantes: "También aparece como «Depuración por USB» o «USB debugging».",
    ayuda: ayudaInterruptor,
  }),
  propio(SEGURIDAD_ONEUI6),
  g("08-usb"),
  g("07-permitir-depuracion"),
  g("09-cuentas"),
];

// One UI 7: the One UI 6 list, with the security step one level deeper and
// the automatic blocker on a screen of its own right after it.
const ONEUI7: readonly Entrada[] = ONEUI6.flatMap((entrada): Entrada[] =>
  entrada.de === "propio" && entrada.paso === SEGURIDAD_ONEUI6
    ? [
        propio({
          ...SEGURIDAD_ONEUI6,
          titulo: "Entrá en «Seguridad y privacidad» y después en «Ajustes de seguridad adicionales»",
          instruccion: "Volvé a Ajustes, entrá en «Seguridad y privacidad» y bajá hasta el final de esa lista.",
          variantes: "También aparece como «Más ajustes de seguridad».",
          aviso: {
            titulo: "Acá está más escondido que antes",
            texto: "En los Samsung con Android 15 o 16 el Bloqueador automático ya no aparece en la lista de Seguridad y privacidad: hay que entrar primero a «Ajustes de seguridad adicionales».",
          },
          ayuda: ayudaListaDeAjustes,
        }),
        propio({
          pantalla: "06b-auto-blocker",
          titulo: "Apagá el «Bloqueador automático»",
          instruccion: "Tocá el interruptor de la derecha hasta que quede gris.",
          variantes: "En inglés aparece como «Auto Blocker».",
          aviso: avisoBloqueadorAutomatico,
          ayuda: ayudaBloqueadorAutomatico,
        }),
      ]
    : [entrada],
);

const HYPEROS: readonly Entrada[] = [
  propio({
    pantalla: "oobe-bienvenida",
    inicial: true,
    titulo: "Prendé el teléfono y tocá la flecha",
    instruccion: "La primera pantalla dice «Xiaomi HyperOS» sobre un fondo de colores, con un solo botón redondo abajo. Tocalo.",
    variantes: "Si el teléfono está apagado, mantené apretado el botón de encendido unos segundos.",
    queVaAPasar: "Pasa a la lista de idiomas.",
    ayuda: [p("El teléfono no muestra esa pantalla", "Si muestra otra cosa del asistente (idioma, WiFi), alguien ya empezó la configuración: avanzá por estos pasos hasta llegar a la pantalla en la que está. Si muestra una pantalla de inicio con aplicaciones, ya está configurado: usá el botón de saltar este tramo."), p("Está en inglés o en otro idioma", "Es la misma pantalla. Tocá la flecha igual: el idioma se elige justo después.")],
  }),
  g("oobe-idioma", {
    titulo: "Elegí el idioma y tocá «Siguiente»",
    instruccion: "Tocá «Español (América)», arriba de la lista, y después el botón azul de abajo.",
    variantes: "Si el equipo arrancó en inglés, la misma opción dice «Spanish (America)». La lista está en orden alfabético y el español queda cerca del final.",
    queVaAPasar: "Sigue la elección del país.",
    ayuda: [p("No encuentro el español", "Deslizá la lista hacia abajo: los idiomas están en orden alfabético, «Spanish» queda cerca del final.")],
  }),
  propio({
    pantalla: "oobe-region",
    inicial: true,
    titulo: "Elegí el país y tocá «Siguiente»",
    instruccion: "La pantalla dice «Seleccione su región». Elegí el país donde se va a usar el teléfono: podés escribirlo en el buscador de arriba en vez de bajar por la lista.",
    variantes: "La lista está en orden alfabético.",
    queVaAPasar: "Se ajustan la hora, el formato de fecha y el teclado. No afecta el candado.",
    ayuda: [p("¿Importa qué país elija?", "Para el candado, no. Poné el real igual, así la hora del teléfono queda bien y el cliente no tiene que corregirla.")],
  }),
  propio({
    pantalla: "oobe-terminos",
    inicial: true,
    titulo: "Marcá la casilla y aceptá los términos",
    instruccion: "Abajo del texto hay una casilla que dice «He leído y acepto…». Marcala y tocá «Siguiente».",
    queVaAPasar: "Pasa a una pantalla de Google que ofrece copiar datos de otro teléfono.",
    aviso: { titulo: "Aceptar esto no pone ninguna cuenta", texto: "Son los términos del teléfono, como en cualquier equipo nuevo, y sin aceptarlos no deja seguir. La pantalla delicada, la de la cuenta de Google, viene más adelante y es otra." },
    ayuda: [p("No me deja tocar «Siguiente»", "Falta marcar la casilla que está abajo del texto, a la izquierda.")],
  }),
  g("oobe-copiar", {
    titulo: "En «Configurar con otro dispositivo», tocá «Omitir»",
    instruccion: "Esta pantalla quiere copiar las apps y las cuentas de un teléfono viejo. Tocá «Omitir», abajo a la izquierda, en letra chica y celeste.",
    queVaAPasar: "Pasa a la lista de redes WiFi.",
    ayuda: [p("El cliente quiere sus fotos y contactos", "Que los pase después, con el equipo ya dado de alta. Copiar ahora es lo que rompe el alta.")],
    sin: ["variantes"],
  }),
  g("oobe-wifi", {
    instruccion: "Tocá el nombre de la red del negocio, escribí la contraseña y esperá a que diga «Conectado». Después tocá «Siguiente».",
    variantes: "La red puede tardar unos segundos en aparecer en la lista.",
    queVaAPasar: "El teléfono va a decir «Preparando el dispositivo…» un rato. Es normal: esperá sin tocar nada.",
    aviso: { titulo: "Este paso NO se saltea", texto: "Sin internet el teléfono no puede recibir la orden de bloqueo el día que el cliente deje de pagar, que es exactamente para lo que existe todo esto. Aunque el botón «Saltar» esté ahí, conectalo acá: es el momento más fácil." },
    ayuda: [p("No sé la contraseña del WiFi", "Está en la etiqueta del módem, o preguntale a quien lo administra. Vale la pena parar acá y conseguirla."), p("Dice «Conectado, sin internet»", "La red anda pero no sale a internet. Probá con otra red, o con los datos del celular compartidos desde otro teléfono.")],
  }),
  propio({
    pantalla: "oobe-quien",
    inicial: true,
    titulo: "Cuando pregunte para quién es, tocá «Para mí»",
    instruccion: "La pantalla dice «¿Para quién estás configurando este teléfono?». Tocá «Para mí».",
    queVaAPasar: "Dice «Comprobando información…» unos segundos y pasa a la pantalla de la cuenta de Google, que es la más delicada de todas.",
    ayuda: [p("¿Y si el teléfono es para un menor?", "Igual «Para mí». La otra opción obliga a crear una cuenta de Google con supervisión, y cualquier cuenta puesta arruina la instalación del candado.")],
  }),
  g("oobe-google", {
    instruccion: "Pide un correo de Google. No escribas nada: tocá «Omitir», abajo a la izquierda.",
    variantes: "Es texto chico y celeste, en la esquina de abajo a la izquierda.",
    queVaAPasar: "Pregunta si estás seguro, con la lista de lo que no vas a poder hacer. Tocá «Omitir» otra vez.",
    aviso: { titulo: "Es el error más caro de toda la configuración", texto: "Si acá se inicia sesión con una cuenta de Google, el candado NO se puede instalar, y la única salida es borrar el teléfono de fábrica y empezar todo de nuevo. Android no deja poner un administrador en un equipo que ya tiene cuenta. El botón grande y azul es justamente el que NO hay que tocar." },
  }),
  g("oobe-bloqueo", {
    titulo: "Saltá el bloqueo de pantalla: tocá «Saltar»",
    instruccion: "Ofrece huella digital, desbloqueo facial o un PIN. No configures ninguno: tocá «Saltar», abajo del todo. El cliente lo pone después, cuando reciba el teléfono.",
    queVaAPasar: "Sigue la lista larga de los servicios de Google.",
    ayuda: [p("¿Le pongo un PIN para probar?", "Mejor no. Si le ponés uno y no se lo decís al cliente, el teléfono queda trabado. Y durante el alta por cable la pantalla tiene que poder desbloquearse.")],
    sin: ["variantes"],
  }),
  g("oobe-servicios", {
    titulo: "En «Servicios de Google», bajá con «Más» y aceptá",
    instruccion: "Es una lista larga de interruptores (ubicación, copias, datos de uso). Dejalos como vienen. El botón azul dice «Más»: tocalo hasta que diga «Aceptar», y tocá «Aceptar».",
    queVaAPasar: "Sigue una pantalla de la tienda Play con apps para instalar.",
    ayuda: [p("¿Alguno de estos interruptores afecta el candado?", "Ninguno. Podés dejarlos como vienen o apagarlos todos, da igual para lo nuestro.")],
    sin: ["variantes"],
  }),
  propio({
    pantalla: "oobe-apps-play",
    inicial: true,
    titulo: "En «Revisar apps adicionales», tocá «Aceptar»",
    instruccion: "La tienda de Google ofrece unas apps de fábrica. Acá vienen marcadas y no se pueden destildar: tocá «Aceptar» y seguí.",
    queVaAPasar: "Dice «Preparando el teléfono…» un momento y siguen los ajustes propios de Xiaomi.",
    ayuda: [p("¿Estas apps no ensucian el equipo?", "Casi todas son de Google (Billetera, Files) más un par de juegos. Las que sí conviene sacar vienen en OTRA pantalla, la de GetApps, unos pasos más adelante: ahí sí se puede destildar, y esta guía te avisa.")],
  }),
  propio({
    pantalla: "oobe-ajustes-basicos",
    inicial: true,
    titulo: "En «Ajustes básicos», bajá y tocá «Siguiente»",
    instruccion: "Es una lista de interruptores de Xiaomi (ubicación, actualizaciones, datos de uso). Dejalos como vienen: tocá «Más» para bajar y después «Siguiente».",
    ayuda: [p("¿Apago alguno?", "Para el candado da igual. Dejarlos como vienen es lo más rápido y no cambia nada de lo nuestro.")],
  }),
  propio({
    pantalla: "oobe-fuente",
    inicial: true,
    titulo: "En «Ajustes de fuente», tocá «Siguiente»",
    instruccion: "Pregunta qué letra usar en el sistema. Cualquiera sirve: tocá «Siguiente».",
    ayuda: [p("¿Cuál elijo?", "La que viene marcada. No afecta nada del candado y el cliente la puede cambiar en Temas.")],
  }),
  propio({
    pantalla: "oobe-launcher",
    inicial: true,
    titulo: "Elegí «Cajón de aplicaciones» y tocá «Siguiente»",
    instruccion: "Pregunta cómo organizar la pantalla de inicio: «Clásico» o «Cajón de aplicaciones». Tocá el de la derecha, «Cajón de aplicaciones», y después «Siguiente».",
    aviso: { titulo: "Por qué esta elección te ahorra tiempo después", texto: "Para el candado da igual. Pero unos pasos más adelante esta guía arranca con «abrí Configuración», y con el cajón de aplicaciones el engranaje está siempre en el mismo lugar. Con la pantalla clásica queda suelto entre todas las apps del escritorio." },
    ayuda: [p("Ya elegí la clásica", "No pasa nada. El engranaje de «Configuración» queda en el escritorio: deslizá entre las páginas hasta encontrarlo.")],
  }),
  propio({
    pantalla: "oobe-apps-getapps",
    inicial: true,
    titulo: "DESTILDÁ las «Aplicaciones recomendadas» y tocá «Siguiente»",
    instruccion: "Esta pantalla es de GetApps, la tienda de Xiaomi, y trae juegos y apps con TODOS los tildes azules ya marcados. Tocá cada tilde para desmarcarlo (o tocá dos veces «Seleccionar todas», que marca y desmarca todo junto) y recién ahí tocá «Siguiente».",
    aviso: { titulo: "Vienen todas marcadas a propósito", texto: "Si tocás «Siguiente» sin destildar, el teléfono se entrega con juegos con publicidad, y la descarga se come el WiFi del negocio. No afecta el candado, pero el equipo sale sucio y el cliente lo nota." },
    ayuda: [p("No encuentro cómo destildar", "Tocá el círculo azul con el tilde, a la derecha de cada aplicación: queda vacío. «Seleccionar todas» tocado dos veces también las desmarca todas."), p("Toqué «Siguiente» sin destildar", "No es grave: cuando termine la configuración, mantené apretado el ícono de cada juego y tocá Desinstalar. O avisá y lo hacemos por cable al final.")],
  }),
  propio({
    pantalla: "oobe-navegacion",
    inicial: true,
    titulo: "Elegí cómo se navega y tocá «Siguiente»",
    instruccion: "La pantalla dice «Modo de navegación del sistema»: gestos o botones. Elegí lo que prefiera el cliente y tocá «Siguiente».",
    ayuda: [p("¿Cuál conviene?", "Da igual para el candado. Si el cliente es mayor o viene de un teléfono viejo, los botones le suelen resultar más fáciles.")],
  }),
  propio({
    pantalla: "oobe-recientes",
    inicial: true,
    titulo: "En «Diseño de Recientes», tocá «Siguiente»",
    instruccion: "Pregunta cómo mostrar las apps abiertas, vertical u horizontal. Cualquiera sirve: tocá «Siguiente».",
    queVaAPasar: "El teléfono dice «Preparando sistema…» hasta un minuto o dos, y termina con un botón «Todo listo». Tocalo y llegás a la pantalla de inicio.",
    ayuda: [p("Se quedó en «Preparando sistema…»", "Esperá: tarda hasta un par de minutos. No lo apagues ni desconectes nada.")],
  }),
  g("oobe-listo", {
    variantes: "GetApps puede quedar con un número rojo de descargas pendientes: ignoralo, no instala nada solo.",
    queVaAPasar: "De acá en adelante la guía sigue dentro de «Configuración», que es lo que viene ahora.",
    aviso: { titulo: "Las dos cosas que tienen que ser verdad", texto: "1. No quedó NINGUNA cuenta puesta, ni de Google ni de Xiaomi. 2. El WiFi está conectado y el teléfono tiene internet. Si alguna de las dos falla, se arregla ahora: más adelante el alta falla y hay que volver acá igual." },
    ayuda: [p("¿Cómo compruebo que no hay cuentas?", "Entrá en Configuración, después en «Configuración adicional» y en «Cuentas y sincronización»: la lista tiene que estar vacía. Es lo que volvemos a comprobar al final."), p("¿Y la cuenta Xiaomi? Nunca me la pidió", "Correcto: en este modelo el asistente inicial no la pide. Se pide recién al encender un interruptor de depuración, unos pasos más adelante, y esta guía te avisa cuándo y cómo quitarla al final.")],
  }),
  g("01-ajustes", {
    titulo: "Agarrá el teléfono y abrí «Configuración»",
    instruccion: "Buscá el engranaje que dice «Configuración» y tocalo. Con el cajón de aplicaciones, deslizá hacia arriba desde el medio de la pantalla de inicio y ahí está.",
    variantes: "En Xiaomi la app se llama «Configuración», no «Ajustes».",
  }),
  g("01-ajustes", {
    titulo: "Entrá en «Acerca del teléfono»",
    instruccion: "Está arriba de todo, en el primer bloque de la lista, debajo del buscador.",
    variantes: "No hace falta bajar: está antes que Wi-Fi y que todo lo demás.",
    aviso: { titulo: "Ojo si venís de un Samsung", texto: "En Samsung esta opción está al final de la lista y acá está al principio. Mucha gente baja hasta el fondo buscándola y cree que el teléfono no la tiene." },
  }),
  g("02-acerca", {
    titulo: "Tocá 7 veces seguidas en «Versión del sistema operativo»",
    instruccion: "Tocá esa línea siete veces, rápido y sin parar.",
    variantes: "En equipos con HyperOS 2 dice «Versión de HyperOS», y en los más viejos «Versión de MIUI».",
    aviso: { titulo: "Acá NO es el número de compilación", texto: "En Xiaomi los 7 toques van sobre la versión del sistema, no sobre «Número de compilación». Si tocás la fila equivocada no pasa absolutamente nada y el teléfono no avisa, así que parece que el equipo está fallado." },
    ayuda: [p("Toqué 7 veces y no pasó nada", "Fijate que estés tocando la línea de la versión del sistema (o de HyperOS, o de MIUI, según el equipo), no la de Android ni la del modelo. Es el error más común."), p("Dice que ya soy desarrollador", "Perfecto, ese paso ya estaba hecho. Tocá Siguiente.")],
  }),
  propio({
    pantalla: "04a-config-adicional",
    comprobacion: "depuracion",
    titulo: "Volvé atrás y entrá en «Configuración adicional»",
    instruccion: "Tocá la flecha de atrás para volver a la lista principal, bajá hasta el bloque donde está «Cuenta Mi» y tocá «Configuración adicional».",
    variantes: "En equipos con HyperOS 2 se llama «Ajustes adicionales».",
    aviso: { titulo: "En Xiaomi está escondida", texto: "A diferencia de otras marcas, acá las opciones para desarrolladores NO aparecen en la lista principal: están adentro de «Configuración adicional»." },
    ayuda: ayudaListaDeAjustes,
  }),
  g("04b-llegar-a-opciones", {
    titulo: "Entrá en «Opciones para desarrolladores»",
    instruccion: "Bajá por la lista: está después del bloque de «Cuentas», casi al final.",
    variantes: "En equipos con HyperOS 2 dice «Opciones de desarrollador».",
  }),
  g("05-opciones-desarrollador", {
    comprobacion: "interruptores-extra",
    titulo: "Encendé los TRES interruptores",
    instruccion: "Bajá hasta la sección «Depuración» y prendé «Depuración por USB», «Instalar vía USB» y «Depuración USB (ajustes de seguridad)».",
    variantes: "Ojo: hay DOS filas que dicen «Instalar vía USB», una arriba de la otra. La que se prende es la primera, la que tiene interruptor; la otra, con una flecha, es otra cosa.",
    queVaAPasar: "Con cada interruptor el teléfono puede mostrar un cartel rojo que dice «Peligro». El paso siguiente muestra cómo pasarlo: no es un error.",
    aviso: { titulo: "Xiaomi te va a pedir dos cosas", texto: "Para encender el tercer interruptor, el teléfono puede pedir iniciar sesión con una cuenta Mi y tener el chip con datos activos. Usá una cuenta creada para el negocio, nunca la del cliente. Cuando termine la configuración hay que quitar esa cuenta del teléfono: te lo recordamos en la última pantalla." },
    ayuda: [...ayudaInterruptor, p("Me pide una cuenta Mi y no tengo", "Creá una sola cuenta Mi para el negocio y usala en todos los equipos. Necesita un chip con datos puesto, aunque sea prestado, solo para este momento.")],
  }),
  propio({
    pantalla: "05b-peligro",
    comprobacion: "depuracion",
    titulo: "Pasá el cartel rojo que dice «Peligro»",
    instruccion: "Al prender cada interruptor sale un cartel rojo de advertencia. Marcá la casilla de abajo («Soy consciente de los posibles riesgos…») y esperá: el botón «Aceptar» trae un contador de unos segundos y recién cuando termina se deja tocar.",
    variantes: "Para «Instalar vía USB» y «Depuración USB (ajustes de seguridad)» pueden salir carteles parecidos, algunos con contador de 10 segundos.",
    aviso: { titulo: "El cartel asusta a propósito, y acá está bien aceptarlo", texto: "Xiaomi lo muestra siempre que se enciende la depuración, para frenar estafas por teléfono. Lo que describe (que una computadora conectada pueda instalar y controlar) es exactamente lo que el candado necesita para instalarse." },
    ayuda: [p("No me salió ningún cartel", "Mejor: algunos equipos no lo muestran. Volvé al paso anterior y comprobá que los tres interruptores hayan quedado azules, y tocá Siguiente."), p("El botón «Aceptar» está gris y no se deja tocar", "Esperá a que termine el contador que tiene adentro. Si sigue gris, marcá la casilla de abajo.")],
  }),
  g("08-usb"),
  g("07-permitir-depuracion"),
  g("09-cuentas", {
    variantes: "En Xiaomi: Configuración → «Configuración adicional» → «Cuentas y sincronización». Si usaste una cuenta Mi para el tercer interruptor, se saca desde «Cuenta Mi» en la lista principal, con «Salir de la cuenta» al final.",
  }),
];

const MYUX: readonly Entrada[] = [
  g("oobe-idioma"),
  g("oobe-sim"),
  g("oobe-wifi"),
  g("oobe-copiar"),
  g("oobe-google"),
  g("oobe-servicios"),
  g("oobe-bloqueo"),
  g("oobe-google-extras"),
  c("oobe-navegacion"),
  g("oobe-listo"),
  g("01-ajustes"),
  g("01-ajustes", {
    variantes: "Está debajo de «Sistema». No la confundas con «Moto Secure», que es otra cosa.",
  }),
  g("02-acerca"),
  g("04b-llegar-a-opciones", {
    titulo: "Entrá en «Sistema» y después en «Opciones de desarrollador»",
    variantes: "En algunos Motorola aparece como «Opciones para desarrolladores».",
  }),
  g("05-opciones-desarrollador", {
    ayuda: ayudaInterruptor,
  }),
  g("08-usb"),
  g("07-permitir-depuracion"),
  g("09-cuentas"),
];

const HIOS: readonly Entrada[] = [
  g("oobe-idioma"),
  g("oobe-sim"),
  g("oobe-wifi"),
  c("oobe-terminos"),
  g("oobe-google"),
  g("oobe-servicios"),
  g("oobe-google-extras"),
  g("oobe-bloqueo"),
  g("oobe-copiar"),
  c("oobe-navegacion"),
  g("oobe-listo"),
  g("01-ajustes"),
  g("01-ajustes", {
    titulo: "Bajá hasta el final y entrá en «Mi teléfono»",
    instruccion: "Deslizá la lista de Ajustes hasta abajo del todo y tocá «Mi teléfono».",
    variantes: "En algunos equipos sí dice «Acerca del teléfono». Es la misma opción.",
    aviso: { titulo: "Acá no se llama «Acerca del teléfono»", texto: "En Tecno, Infinix e itel la opción se llama «Mi teléfono». Quien busca «Acerca de» baja y sube por la lista sin encontrarla nunca." },
  }),
  g("02-acerca"),
  g("04b-llegar-a-opciones", {
    titulo: "Entrá en «Sistema» y después en «Opciones de desarrollador»",
    variantes: "En los Infinix suele estar dentro de «Ajustes adicionales», no de «Sistema».",
    aviso: { titulo: "Tecno e Infinix no la ponen en el mismo lugar", texto: "Siendo la misma empresa, los Tecno la dejan dentro de «Sistema» y los Infinix dentro de «Ajustes adicionales». Si no está en uno, mirá en el otro antes de pensar que el equipo no la tiene." },
  }),
  g("05-opciones-desarrollador", {
    comprobacion: "interruptores-extra",
    // "si están": a phone without the two extra switches reports them as
    // unknown, and must not park the guide here for ever.
    interruptorAusenteCumple: true,
    titulo: "Encendé los interruptores de depuración que aparezcan",
    instruccion: "Prendé «Depuración USB» y, si están, también «Instalar vía USB» y «Depuración USB (Ajustes de seguridad)».",
    variantes: "Están uno debajo del otro. «Depuración USB» está en todos los equipos; los otros dos no.",
    aviso: { titulo: "Acá puede haber más de un interruptor", texto: "Igual que en Xiaomi, muchos Tecno e Infinix traen hasta tres interruptores de depuración y con uno solo no alcanza para instalar por cable. Encendé todos los que veas: si tu equipo tiene uno solo, está bien así." },
    ayuda: [...ayudaInterruptor, p("Solo veo «Depuración USB»", "Perfecto, ese equipo necesita uno solo. Tocá Siguiente.")],
    sin: ["queVaAPasar"],
  }),
  g("08-usb"),
  g("07-permitir-depuracion"),
  g("09-cuentas"),
];

const EMUI: readonly Entrada[] = [
  g("oobe-idioma"),
  c("oobe-region"),
  c("oobe-terminos"),
  g("oobe-sim"),
  g("oobe-wifi"),
  propio({
    pantalla: "oobe-privacidad",
    inicial: true,
    titulo: "En «Datos y privacidad», aceptá y seguí",
    instruccion: "Huawei explica qué datos recoge el teléfono. Leé por arriba si querés y tocá el botón de avanzar.",
    variantes: "Puede llamarse «Datos y privacidad», «Declaración de privacidad» o «Servicios básicos».",
    queVaAPasar: "Sigue el bloqueo de pantalla y después la cuenta de Huawei, que es la pantalla delicada.",
    aviso: { titulo: "Acá no hay ninguna cuenta de por medio", texto: "Esta pantalla ocupa el lugar que en las otras marcas ocupan los «Servicios de Google». Aceptarla no pone ninguna cuenta en el equipo y no afecta el candado." },
    ayuda: [p("¿Por qué este teléfono no me pidió una cuenta de Google?", "Porque los Huawei nuevos no traen los servicios de Google. Para nosotros es una buena noticia: es el error más caro del alta y en estos equipos no existe. Pero ojo con la pantalla que viene después, la de la HUAWEI ID, que sí pone una cuenta."), p("No me deja avanzar", "Bajá hasta el final del texto: el botón para aceptar suele estar abajo del todo.")],
  }),
  g("oobe-bloqueo"),
  propio(pasoCuentaHuawei()),
  g("oobe-listo"),
  g("01-ajustes"),
  g("01-ajustes", {
    instruccion: "Deslizá la lista de Ajustes hasta abajo del todo. Es la última opción.",
    variantes: "Queda justo debajo de «Sistema y actualizaciones».",
  }),
  g("02-acerca", {
    instruccion: "Tocá esa línea siete veces, rápido y sin parar.",
    variantes: "En Huawei sí se llama «Número de compilación», a diferencia de Xiaomi.",
    aviso: { titulo: "Te va a pedir el PIN del teléfono", texto: "Huawei pide la clave de la pantalla de bloqueo justo después de los siete toques. Si seguiste esta guía no le pusiste ninguna, así que no debería preguntar. Si pregunta, es que el equipo ya tenía una: pedísela al cliente antes de seguir." },
  }),
  g("04b-llegar-a-opciones", {
    titulo: "Entrá en «Sistema y actualizaciones» y después en «Opciones de desarrollador»",
    instruccion: "Volvé a Ajustes, entrá en «Sistema y actualizaciones» y bajá: la opción nueva está casi al final.",
    variantes: "En equipos con EMUI viejo el menú se llama solo «Sistema».",
    aviso: { titulo: "No está en la lista principal", texto: "Igual que en Xiaomi, en Huawei las opciones de desarrollador NO aparecen sueltas en Ajustes: hay que entrar primero en «Sistema y actualizaciones»." },
  }),
  g("05-opciones-desarrollador", {
    instruccion: "Bajá hasta la sección «Depuración» y tocá el interruptor de la derecha.",
    variantes: "La línea dice «Modo de depuración cuando el USB esté conectado» abajo del nombre.",
    ayuda: ayudaInterruptor,
  }),
  g("08-usb"),
  g("07-permitir-depuracion"),
  g("09-cuentas"),
];

const MAGICOS: readonly Entrada[] = [
  g("oobe-idioma"),
  c("oobe-region"),
  c("oobe-terminos"),
  g("oobe-sim"),
  g("oobe-wifi"),
  propio({
    pantalla: "oobe-fecha-hora",
    inicial: true,
    titulo: "Comprobá la fecha y la hora",
    instruccion: "Honor pregunta la zona horaria. Comprobá que sea la de tu país y avanzá.",
    variantes: "Si el teléfono ya se conectó al WiFi, suele venir bien puesta y alcanza con tocar «Siguiente».",
    queVaAPasar: "Sigue con los servicios de Google.",
    aviso: { titulo: "Esta sí conviene dejarla bien", texto: "La hora del teléfono se usa para comprobar los certificados cuando el equipo habla con el servidor. Con la hora muy corrida, el alta puede fallar sin decir por qué." },
    ayuda: [p("No encuentro mi país en la lista", "Buscá la capital de tu país. Las zonas horarias se listan por ciudad, no por país.")],
  }),
  g("oobe-google"),
  g("oobe-servicios"),
  g("oobe-bloqueo"),
  propio(pasoCuentaDeMarca("HONOR")),
  g("oobe-google-extras"),
  g("oobe-listo"),
  g("01-ajustes"),
  g("01-ajustes", {
    instruccion: "Deslizá la lista hasta abajo del todo. Es la última opción, debajo de «Sistema y actualizaciones».",
    variantes: "Arriba de «Sistema y actualizaciones» vas a ver «Google»: esa no es.",
  }),
  g("02-acerca", {
    instruccion: "Está debajo de «Modelo». Tocalo siete veces, rápido y sin parar.",
    variantes: "No lo confundas con «Versión de MagicOS» ni con «Versión de Android», que están justo abajo.",
    queVaAPasar: "Aparece un cartel que dice «Se ha activado el modo desarrollador».",
  }),
  g("04b-llegar-a-opciones", {
    titulo: "Entrá en «Sistema y actualizaciones» y después en «Opciones del desarrollador»",
    instruccion: "Volvé a Ajustes, entrá en «Sistema y actualizaciones» y buscá la opción nueva, casi al final.",
    variantes: "Ojo con el nombre: en Honor dice «Opciones DEL desarrollador», no «de desarrollador».",
  }),
  g("05-opciones-desarrollador", {
    instruccion: "Bajá hasta la sección de depuración y tocá el interruptor de la derecha.",
    variantes: "La línea dice «Modo de depuración cuando el USB esté conectado» abajo del nombre.",
    ayuda: ayudaInterruptor,
  }),
  g("08-usb"),
  g("07-permitir-depuracion"),
  g("09-cuentas"),
];

// The near-stock skins (Alcatel, ZTE, BLU, Nokia) change the same four steps
// of the generic list; their developer-options step is the same on all but ZTE.
const DEPURACION_COMO_USB: Cambios = { variantes: "También aparece como «Depuración USB».", ayuda: ayudaInterruptor };

function cercaDeStock({ ajustes, acerca, llegar, depuracion = DEPURACION_COMO_USB }: Record<"ajustes" | "acerca" | "llegar", Cambios> & { depuracion?: Cambios }): Entrada[] {
  return [
    ...["oobe-idioma", "oobe-sim", "oobe-wifi", "oobe-copiar", "oobe-google", "oobe-servicios", "oobe-bloqueo", "oobe-google-extras", "oobe-listo"].map((p) => g(p)),
    g("01-ajustes"),
    g("01-ajustes", ajustes),
    g("02-acerca", acerca),
    g("04b-llegar-a-opciones", llegar),
    g("05-opciones-desarrollador", depuracion),
    g("08-usb"),
    g("07-permitir-depuracion"),
    g("09-cuentas"),
  ];
}

const ALCATEL: readonly Entrada[] = cercaDeStock({
  ajustes: {
    variantes: "Está debajo de «Sistema».",
  },
  acerca: {
    titulo: "Bajá hasta «Número de compilación» y tocalo 7 veces",
    instruccion: "Arriba de todo hay recuadros con el modelo, la memoria y la batería. Pasalos de largo: bajá hasta la lista y buscá «Número de compilación».",
    variantes: "Ojo: en Alcatel la fila del modelo dice «Tipo de modelo», no «Modelo».",
    queVaAPasar: "Primero avisa cuántos toques faltan, y al final dice que ya sos desarrollador.",
    aviso: { titulo: "Esta pantalla no se parece a la de otros Android", texto: "TCL la rehizo con recuadros arriba en vez de una lista simple. El número de compilación sigue estando, pero hay que bajar: no está entre los recuadros." },
  },
  llegar: {
    titulo: "Entrá en «Sistema» y después en «Opciones de desarrollador»",
    variantes: "En algunos equipos aparece como «Opciones para desarrolladores».",
  },
});

const MYOS: readonly Entrada[] = cercaDeStock({
  ajustes: {
    variantes: "Está justo debajo de «Sistema».",
  },
  acerca: {
    titulo: "Bajá hasta «Número de compilación» y tocalo 7 veces",
    instruccion: "Arriba hay dos recuadros con la memoria y el almacenamiento. Pasalos de largo: bajá hasta la lista y buscá «Número de compilación».",
    variantes: "El valor empieza con «MyOS», por ejemplo «MyOS15.0.4». Así sabés que es la fila correcta.",
  },
  llegar: {
    titulo: "Entrá en «Sistema» y después en «Opciones de desarrollador»",
    instruccion: "Volvé a Ajustes, entrá en «Sistema» y buscá la opción nueva.",
    variantes: "En ZTE este menú tiene dos filas que otras marcas no tienen, «Descargas» y «Cambiar de teléfono». Ignoralas.",
  },
  depuracion: {
    variantes: "Arriba de todo hay un interruptor general que dice «Usar opciones de desarrollador»: ese ya viene encendido, no lo apagues.",
    ayuda: ayudaInterruptor,
  },
});

const BLU: readonly Entrada[] = cercaDeStock({
  ajustes: {
    titulo: "Bajá hasta el final y entrá en «Acerca del dispositivo»",
    instruccion: "Deslizá la lista de Ajustes hasta abajo del todo. Es la última opción.",
    variantes: "OJO: acá NO dice «Acerca del teléfono» como en casi todas las demás marcas. Dice «Acerca del dispositivo».",
    aviso: { titulo: "El nombre cambia y es fácil pasarlo de largo", texto: "BLU le puso «dispositivo» donde el resto pone «teléfono». Es la misma pantalla y hace lo mismo. Si bajaste hasta el fondo y no ves «Acerca del teléfono», mirá si dice «Acerca del dispositivo»: esa es." },
  },
  acerca: {
    variantes: "Arriba vas a ver «Versión de banda base» y «Versión del kernel»: esas no son.",
  },
  llegar: {
    titulo: "Entrá en «Sistema» y después en «Opciones de desarrollador»",
    variantes: "En ese mismo menú hay uno que dice «Ajustes de privacidad de BLU»: ese no es.",
  },
});

const NOKIA: readonly Entrada[] = cercaDeStock({
  ajustes: {
    variantes: "Debajo del nombre suele decir el modelo del equipo, por ejemplo «Nokia XR20».",
  },
  acerca: {
    titulo: "Bajá hasta «Número de compilación» y tocalo 7 veces",
    instruccion: "Está abajo del todo, después de «Tiempo de actividad». Tocalo siete veces seguidas.",
    variantes: "Ojo con la primera fila: en Nokia dice «Modelo y hardware», no «Modelo». Esa no es la de los siete toques.",
  },
  llegar: {
    titulo: "Entrá en «Sistema» y después en «Opciones de desarrollador»",
    instruccion: "Volvé a Ajustes y entrá en «Sistema».",
    variantes: "Si no la ves, tocá «Avanzado» para que se despliegue el resto del menú: en Nokia la opción suele quedar ahí adentro.",
    aviso: { titulo: "En Nokia el menú viene a medias", texto: "Android One esconde media lista detrás de una fila que dice «Avanzado». Si entraste a «Sistema» y solo ves cuatro o cinco opciones, tocá «Avanzado» y aparecen las demás, entre ellas la de desarrollador." },
  },
});
export const ENTRADAS_DE_MARCA = {
  oneui6: ONEUI6,
  oneui7: ONEUI7,
  hyperos: HYPEROS,
  myux: MYUX,
  hios: HIOS,
  emui: EMUI,
  magicos: MAGICOS,
  alcatel: ALCATEL,
  myos: MYOS,
  blu: BLU,
  nokia: NOKIA,
} as const;
