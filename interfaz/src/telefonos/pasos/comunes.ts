// The generic Android steps (the fallback of every unknown brand), the help
// lists and texts several steps share, and the first-run steps several brands
// share. Texts are shown exactly as written here.
import { p, type AvisoDePaso, type PasoAsistente, type PreguntaDeAyuda } from "./tipos";

export const ayudaListaDeAjustes: readonly PreguntaDeAyuda[] = [
  p("No llego al final de la lista", "Deslizá con el dedo desde el medio de la pantalla hacia arriba, varias veces seguidas."),
  p("Mi lista se ve distinta a la del dibujo", "Es normal: cada marca ordena distinto. Buscá cualquier opción que empiece con «Acerca», «Información» o «Mi teléfono»."),
  p("Hay un buscador arriba de todo", "Tocalo y escribí lo que estás buscando. Te lleva directo al lugar."),
];

export const ayudaInterruptor: readonly PreguntaDeAyuda[] = [
  p("No veo ese interruptor", "Deslizá la lista hacia abajo: en Opciones de desarrollador hay muchas opciones y esa queda en el medio."),
  p("El interruptor está gris y no se deja tocar", "Fijate que el interruptor de arriba de todo, el que enciende las Opciones de desarrollador, esté prendido."),
];

export const ayudaSieteToques: readonly PreguntaDeAyuda[] = [
  p("Toqué muchas veces y no pasa nada", "Tocá más rápido, sin pausas entre toque y toque. Si te pasás no hay problema: se puede repetir."),
  p("Dice que ya soy desarrollador", "Perfecto, ese paso ya estaba hecho. Tocá Siguiente."),
];

const ayudaCuentaDeMarca: readonly PreguntaDeAyuda[] = [
  p("No veo ningún «Omitir»", "Está, pero escondido a propósito: es texto chico, sin recuadro, casi siempre abajo a la izquierda y a veces en gris claro. Mirá las cuatro esquinas de la pantalla antes de tocar el botón grande de color."),
  p("Toqué «Omitir» y me pregunta si estoy seguro", "Decile que sí. Puede decir «Omitir de todos modos», «Continuar sin cuenta» o parecido."),
  p("Ya inicié sesión sin querer", "Se arregla, pero cuesta: terminá el asistente, entrá en Ajustes, buscá Cuentas y quitá la que quedó. Si era una cuenta de Google, lo más seguro es borrar el teléfono de fábrica y empezar de nuevo: si no, el alta puede fallar igual más adelante."),
];

export const ayudaBloqueadorAutomatico: readonly PreguntaDeAyuda[] = [
  p("No encuentro el Bloqueador automático", "Está en dos sitios distintos según la versión: dentro de «Seguridad y privacidad» a la vista, o un nivel más adentro, en «Ajustes de seguridad adicionales». Si tu equipo no lo tiene, tocá Siguiente: no hace falta."),
  p("Se volvió a encender solo", "Los Samsung más nuevos lo vuelven a prender a la media hora. Si el alta se cortó por eso, apagalo de nuevo y seguí sin demorarte."),
];

export const textoSeptimoToque =
  "Después del séptimo toque el teléfono muestra un mensaje abajo: «Ya eres desarrollador». Eso es exactamente lo que queremos.";

export const avisoBloqueadorAutomatico: AvisoDePaso = {
  titulo: "Por qué hay que apagarlo",
  texto: "El Bloqueador automático impide instalar aplicaciones que no vengan de la tienda oficial, y bloquearía la nuestra. El resto de la protección del teléfono sigue funcionando igual, y se puede volver a encender cuando termines.",
};

// The "android" skin, in order.
export const PASOS_GENERICOS: readonly PasoAsistente[] = [
  {
    pantalla: "oobe-idioma",
    inicial: true,
    titulo: "Elegí el idioma y tocá «Comenzar»",
    instruccion: "Es la primera pantalla que muestra un teléfono nuevo. Buscá «Español (Latinoamérica)» en la lista, tocalo, y después tocá el botón de abajo a la derecha.",
    variantes: "El botón dice «Comenzar» en Samsung y en Motorola, y puede ser una flecha hacia la derecha en Xiaomi. La lista puede estar en inglés y decir «Spanish (Latin America)». Cualquier español sirve: esto no afecta el candado, solo hace que las pantallas se parezcan a los dibujos.",
    queVaAPasar: "La pantalla cambia al idioma que elegiste. Lo que viene después depende de la marca: en Samsung y Xiaomi, los términos y condiciones; en Motorola y Android puro, la tarjeta SIM.",
    ayuda: [p("No encuentro el español en la lista", "Deslizá la lista hacia abajo: suelen estar ordenados alfabéticamente en inglés, y «Spanish» queda cerca del final."), p("La pantalla no se parece al dibujo", "Es normal: cada marca dibuja distinto su bienvenida. Lo que importa es que sea una lista de idiomas con un botón para avanzar.")],
  },
  {
    pantalla: "oobe-sim",
    inicial: true,
    titulo: "Si te pide la tarjeta SIM, tocá «Omitir»",
    instruccion: "El teléfono puede pedirte que insertes una SIM. Si el equipo se vende sin línea, tocá «Omitir» y seguí: no hace falta para nada de esto.",
    variantes: "Puede decir «Saltar», «Ahora no», «Configurar más tarde» o «Continuar sin SIM».",
    queVaAPasar: "Pasa a la pantalla del WiFi, que es la que sí importa.",
    aviso: { titulo: "Sin chip el alta funciona igual", texto: "El candado viaja por WiFi, no por la línea. Un equipo sin chip se da de alta igual de bien y funciona igual de bien. Poner un chip acá solo sirve si el cliente ya lo trajo y querés dejárselo andando." },
    ayuda: [p("No me aparece esta pantalla", "Mejor: algunos equipos no la muestran si detectan que no hay SIM puesta. Tocá Siguiente acá y seguí."), p("Tengo una SIM puesta, ¿la saco?", "No hace falta sacarla. Con SIM o sin SIM el alta funciona igual.")],
  },
  {
    pantalla: "oobe-wifi",
    inicial: true,
    titulo: "Conectá el teléfono al WiFi",
    instruccion: "Tocá el nombre de la red del negocio en la lista y escribí la contraseña. Esperá a que diga «Conectado» antes de avanzar.",
    variantes: "La red puede tardar unos segundos en aparecer en la lista. Si no aparece, tocá «Ver otras redes» o esperá y volvé a mirar.",
    queVaAPasar: "El teléfono se conecta a internet y puede quedarse un rato buscando actualizaciones. Es normal, esperá.",
    aviso: { titulo: "Este paso NO se saltea", texto: "Sin internet el teléfono no puede recibir la orden de bloqueo el día que el cliente deje de pagar, que es exactamente para lo que existe todo esto. Aunque el asistente te deje seguir sin conectar, conectalo acá: es el momento más fácil." },
    ayuda: [p("No sé la contraseña del WiFi", "Está en la etiqueta del módem, o preguntale a quien lo administra. Vale la pena parar acá y conseguirla."), p("Dice «Conectado, sin internet»", "La red anda pero no sale a internet. Probá con otra red, o con los datos del celular compartidos desde otro teléfono."), p("¿Puedo usar datos móviles en vez de WiFi?", "Sí, si el equipo tiene SIM con datos. Lo que importa es que el teléfono tenga internet, no de dónde venga.")],
  },
  {
    pantalla: "oobe-copiar",
    inicial: true,
    titulo: "Cuando pregunte si copiar datos, elegí «No copiar»",
    instruccion: "El teléfono te ofrece traer las apps y los datos de otro equipo. Tocá «No copiar», abajo a la izquierda.",
    variantes: "Puede decir «Configurar como nuevo», «Empezar de cero», «No copiar nada» o «Omitir».",
    queVaAPasar: "Pasa directo a la pantalla de la cuenta de Google, que es la más delicada de todas.",
    aviso: { titulo: "Copiar datos te mete una cuenta sin avisar", texto: "Casi todas las formas de copiar datos arrastran también la cuenta de Google del teléfono viejo, y eso hace fallar la instalación del candado. El equipo se entrega vacío igual: si el cliente quiere sus cosas, las pasa él después, cuando ya esté todo listo." },
    ayuda: [p("El cliente quiere sus fotos y contactos", "Que los pase después, con el equipo ya dado de alta. Copiar ahora es lo que rompe el alta."), p("No me aparece esta pantalla", "Algunos equipos solo la muestran si detectan otro teléfono cerca. Si no sale, seguí de largo.")],
  },
  {
    pantalla: "oobe-google",
    inicial: true,
    titulo: "NO inicies sesión con Google: tocá «Omitir»",
    instruccion: "Va a aparecer una pantalla pidiendo un correo de Google. No escribas nada. Buscá «Omitir», abajo a la izquierda, y tocalo.",
    variantes: "Puede decir «Saltar», «Ahora no» o «Configurar más tarde». Es texto chico, sin recuadro, y a veces gris claro.",
    queVaAPasar: "Puede preguntarte si estás seguro, o avisarte que algunas funciones no van a estar. Confirmá que querés seguir sin cuenta.",
    aviso: { titulo: "Es el error más caro de toda la configuración", texto: "Si acá se inicia sesión con una cuenta de Google, el candado NO se puede instalar, y la única salida es borrar el teléfono de fábrica y empezar todo de nuevo. Android no deja poner un administrador en un equipo que ya tiene cuenta. El botón grande y de color es justamente el que NO hay que tocar." },
    ayuda: ayudaCuentaDeMarca,
  },
  {
    pantalla: "oobe-servicios",
    inicial: true,
    titulo: "En los servicios de Google, aceptá y seguí",
    instruccion: "Aparece una lista de interruptores (ubicación, copias de seguridad, datos de uso). Dejalos como vienen y tocá «Aceptar».",
    variantes: "Puede llamarse «Servicios de Google», «Términos y condiciones» o «Más opciones».",
    queVaAPasar: "Avanza a la cuenta de la marca, o directo al bloqueo de pantalla.",
    ayuda: [p("¿Alguno de estos interruptores afecta el candado?", "Ninguno. Podés dejarlos como vienen o apagarlos todos, da igual para lo nuestro."), p("No me deja avanzar", "Bajá hasta el final de la pantalla: el botón de aceptar suele estar abajo del todo, después de un texto largo.")],
  },
  {
    pantalla: "oobe-bloqueo",
    inicial: true,
    titulo: "Saltá el bloqueo de pantalla",
    instruccion: "Cuando ofrezca poner huella, PIN o patrón, tocá «Omitir». El cliente lo puede poner después, cuando reciba el teléfono.",
    variantes: "Puede decir «Ahora no», «Saltar» o «Configurar más tarde».",
    queVaAPasar: "Queda poco: una o dos pantallas más y llegás al inicio.",
    ayuda: [p("¿Le pongo un PIN para probar?", "Mejor no. Si le ponés uno y no se lo decís al cliente, el teléfono queda trabado. Y durante el alta por cable la pantalla tiene que poder desbloquearse."), p("Me obliga a poner algo", "Casi nunca pasa. Si pasa, poné un PIN fácil (1234), anotalo, y contale al cliente que lo cambie.")],
  },
  {
    pantalla: "oobe-google-extras",
    inicial: true,
    titulo: "Saltá todos los extras de Google",
    instruccion: "Después de los servicios de Google vienen VARIAS pantallas seguidas ofreciendo copias de seguridad, el Asistente, Gemini, Voice Match y apps para instalar. Saltá todas.",
    variantes: "Cuántas son y en qué orden cambia de un modelo a otro, incluso dentro de la misma marca: en un Galaxy A16 salen el tutorial del Asistente, Voice Match y apps adicionales; en un A36 sale la copia de seguridad y Gemini. Los botones dicen «No, gracias», «Omitir», «Ahora no» o «Aceptar».",
    queVaAPasar: "Cuando se terminen, aparece la cuenta de la marca o directamente el final del asistente.",
    aviso: { titulo: "Ninguna de estas pantallas te pide una cuenta", texto: "Ya pasaste la de Google. Estas son ofertas de funciones, y ninguna instala una cuenta por sí sola. Podés aceptarlas o saltarlas, pero saltarlas es más rápido y deja el equipo más limpio para el cliente." },
    ayuda: [p("¿Cuántas pantallas son exactamente?", "No hay un número fijo: depende del modelo y de la versión de Android. Van entre una y cinco. Seguí saltando hasta que cambie la pinta de la pantalla."), p("Una me pide iniciar sesión", "Entonces no es un extra: es otra vez la pantalla de cuenta. Tocá «Omitir» igual que antes y avisá si dudás.")],
  },
  {
    pantalla: "oobe-listo",
    inicial: true,
    titulo: "Llegaste a la pantalla de inicio: comprobá dos cosas",
    instruccion: "Antes de seguir, mirá arriba a la derecha que el WiFi esté conectado. Y si en algún momento iniciaste sesión con alguna cuenta, decilo ahora y no después.",
    variantes: "Puede haber quedado un asistente de la marca ofreciendo instalar apps: cerralo o saltalo.",
    queVaAPasar: "De acá en adelante la guía sigue dentro de Ajustes, que es lo que viene ahora.",
    aviso: { titulo: "Las dos cosas que tienen que ser verdad", texto: "1. No quedó NINGUNA cuenta puesta, ni de Google ni de la marca. 2. El WiFi está conectado y el teléfono tiene internet. Si alguna de las dos falla, se arregla ahora: más adelante el alta falla y hay que volver acá igual." },
    ayuda: [p("¿Cómo compruebo que no hay cuentas?", "Entrá en Ajustes y buscá «Cuentas» (o «Cuentas y sincronización»). La lista tiene que estar vacía. Es exactamente lo que vamos a volver a comprobar al final de esta guía."), p("Salió un asistente de la marca ofreciendo apps", "Cerralo o saltalo sin instalar nada. No hace falta y algunas apps piden cuenta.")],
  },
  {
    pantalla: "01-ajustes",
    comprobacion: "depuracion",
    titulo: "Agarrá el teléfono y abrí Ajustes",
    instruccion: "Buscá el ícono del engranaje en la pantalla del teléfono y tocalo.",
    variantes: "El engranaje puede estar en la pantalla principal o dentro del cajón de aplicaciones. También podés deslizar hacia abajo desde el borde de arriba y tocarlo ahí.",
    ayuda: [p("No encuentro el engranaje", "Deslizá hacia abajo desde el borde superior de la pantalla: el engranaje aparece arriba a la derecha."), p("El teléfono está bloqueado", "Desbloquealo con el PIN o el patrón. Si el equipo es nuevo y no tiene, deslizá hacia arriba.")],
  },
  {
    pantalla: "01-ajustes",
    comprobacion: "depuracion",
    titulo: "Bajá hasta el final y entrá en «Acerca del teléfono»",
    instruccion: "Deslizá la lista de Ajustes hasta abajo del todo y tocá esa opción.",
    variantes: "También aparece como «Información del teléfono», «Acerca del dispositivo» o «Mi teléfono».",
    ayuda: ayudaListaDeAjustes,
  },
  {
    pantalla: "02-acerca",
    comprobacion: "depuracion",
    titulo: "Tocá 7 veces seguidas en «Número de compilación»",
    instruccion: "Está al final de la lista. Tocalo siete veces, rápido y sin parar.",
    variantes: "También puede decir «Número de versión» o «Build number».",
    queVaAPasar: textoSeptimoToque,
    repeticiones: 7,
    ayuda: ayudaSieteToques,
  },
  {
    pantalla: "04b-llegar-a-opciones",
    comprobacion: "depuracion",
    titulo: "Entrá en «Sistema» y después en «Opciones para desarrolladores»",
    instruccion: "Volvé a Ajustes, entrá en «Sistema» y ahí vas a ver la opción nueva.",
    variantes: "En algunos equipos está directamente en la lista principal, al final.",
    ayuda: ayudaListaDeAjustes,
  },
  {
    pantalla: "05-opciones-desarrollador",
    comprobacion: "depuracion",
    titulo: "Encendé «Depuración por USB»",
    instruccion: "Bajá hasta esa línea y tocá el interruptor de la derecha.",
    variantes: "También aparece como «Depuración USB» o «USB debugging».",
    queVaAPasar: "El teléfono va a mostrar un cartel preguntando si estás seguro. Tocá «Aceptar».",
    ayuda: [...ayudaInterruptor, p("También veo «Instalar vía USB»", "Si tu equipo la tiene (Tecno, Infinix, itel), prendela también.")],
  },
  {
    pantalla: "08-usb",
    comprobacion: "modo-archivos",
    titulo: "Poné el cable en modo de transferencia de archivos",
    instruccion: "En el teléfono, deslizá desde el borde de arriba, tocá el aviso del USB y elegí «Transferir archivos».",
    variantes: "El aviso puede decir «Cargando este dispositivo por USB», «Sistema Android · USB» o «Preferencias de USB». La opción puede aparecer como «Transferir archivos», «MTP» o «Android Auto».",
    aviso: { titulo: "Por qué importa el modo del cable", texto: "Muchos teléfonos conectan en «Solo cargar», y así la computadora ve el cable pero no puede hablar con el equipo. No da ningún error: simplemente no pasa nada, y se pierde un rato buscando el problema donde no está." },
    ayuda: [p("No me aparece ningún aviso del USB", "Desconectá y volvé a conectar el cable con el teléfono desbloqueado. Si aun así no sale, entrá en Ajustes y buscá «USB»."), p("Ya está en «Transferir archivos»", "Perfecto, no hay nada que cambiar. Tocá Siguiente.")],
  },
  {
    pantalla: "07-permitir-depuracion",
    comprobacion: "autorizado",
    titulo: "Aceptá el permiso que apareció en el teléfono",
    instruccion: "Marcá la casilla y tocá «Permitir» en la pantalla del teléfono.",
    variantes: "El cartel puede decir «¿Permitir la depuración USB?» o «Autorizar a esta computadora».",
    aviso: { titulo: "Importante", texto: "Marcá «Permitir siempre desde esta computadora». Si no lo marcás, el teléfono va a volver a preguntar cada vez que lo conectes." },
    ayuda: [p("No apareció ningún cartel", "Desconectá el cable y volvé a conectarlo. El cartel sale en el teléfono, no en la computadora."), p("Le di a Cancelar sin querer", "Desconectá y reconectá el cable: el cartel vuelve a salir.")],
  },
  {
    pantalla: "09-cuentas",
    comprobacion: "sin-cuentas",
    titulo: "Quitá todas las cuentas del teléfono",
    instruccion: "Entrá en Ajustes, buscá «Cuentas» y sacá todas las que aparezcan.",
    variantes: "Puede llamarse «Cuentas y copia de seguridad», «Usuarios y cuentas» o «Cuentas y sincronización».",
    aviso: { titulo: "Sin esto el candado no se puede instalar", texto: "Es la causa más común de que un alta falle. Si en este teléfono iniciaste sesión con una cuenta Mi para activar la depuración, esa también hay que sacarla ahora." },
    ayuda: [p("No hay ninguna cuenta puesta", "Perfecto, es justo lo que queremos. Tocá Terminar."), p("Es un equipo usado y no me deja sacar la cuenta", "Hay que restablecerlo de fábrica y, en el asistente de bienvenida del teléfono, no iniciar sesión en ninguna cuenta ni conectarse al wifi hasta llegar al final."), p("Saqué las cuentas y el alta igual falla", "Fijate en Ajustes > Usuarios que no haya un perfil de invitado creado: Android tampoco deja instalar el candado con más de un usuario.")],
  },
];

// First-run steps that several brands share, by screen.
export const PASOS_COMPARTIDOS: Readonly<Record<string, PasoAsistente>> = {
  "oobe-terminos": {
    pantalla: "oobe-terminos",
    inicial: true,
    titulo: "Aceptá los términos y condiciones",
    instruccion: "Esta marca pone el contrato de licencia como una pantalla aparte, y no deja seguir sin aceptarlo. Tocá «Aceptar» y listo.",
    variantes: "Puede llamarse «Contrato de licencia del usuario final», «Acuerdo de usuario y política de privacidad» o «Términos y condiciones». Puede traer casillas: las obligatorias ya vienen marcadas, las opcionales (diagnóstico, publicidad) podés dejarlas apagadas.",
    queVaAPasar: "Avanza al resto del asistente. Aceptar esto no pone ninguna cuenta ni afecta el candado.",
    ayuda: [p("No me aparece esta pantalla", "Es normal en Motorola, Nokia, BLU, ZTE, Alcatel y los Android puros: en esas marcas lo mismo va metido dentro de «Servicios de Google», más adelante. Seguí de largo."), p("¿Marco las casillas opcionales?", "No hace falta ninguna. Para el candado da exactamente igual.")],
  },
  "oobe-red-movil": {
    pantalla: "oobe-red-movil",
    inicial: true,
    titulo: "En «Red móvil», tocá «Configurar más tarde en Ajustes»",
    instruccion: "En Samsung la pregunta por la línea NO viene antes del WiFi como en el resto de las marcas: viene justo después. Tocá «Configurar más tarde en Ajustes».",
    variantes: "El botón no dice «Omitir»: dice «Configurar más tarde en Ajustes». Si el equipo ya tiene una SIM física puesta, esta pantalla puede no aparecer.",
    queVaAPasar: "Sigue con la cuenta de Google, que es la pantalla más delicada de todas.",
    ayuda: [p("Me habla de eSIM y códigos QR", "Es la misma pantalla. No escanees nada: buscá abajo «Configurar más tarde en Ajustes».")],
  },
  "oobe-terminos-marca": {
    pantalla: "oobe-terminos-marca",
    inicial: true,
    titulo: "Aceptá los términos de Samsung y seguí",
    instruccion: "Después de saltar la cuenta Samsung, el teléfono pide aceptar OTROS términos, distintos de los del principio. Tocá «Aceptar».",
    variantes: "Puede venir partido en dos pantallas: «Términos y condiciones» y «Servicios de personalización» o «Funciones inteligentes». Las opcionales podés dejarlas apagadas.",
    queVaAPasar: "Queda una pantalla más y llegás al inicio.",
    ayuda: [p("¿Otra vez términos? ¿No los acepté ya?", "Sí, pero eran los del principio, que son del teléfono. Estos son los de los servicios de Samsung. Son dos cosas distintas y las dos hay que aceptarlas para seguir.")],
  },
  "oobe-modo-pantalla": {
    pantalla: "oobe-modo-pantalla",
    inicial: true,
    titulo: "Elegí el modo «Claro» de pantalla",
    instruccion: "Samsung pregunta al final si querés la pantalla clara u oscura. Elegí «Claro» y avanzá.",
    variantes: "Puede llamarse «Modo de pantalla», «Modo oscuro» o «Tema».",
    queVaAPasar: "Es la última pantalla antes del inicio.",
    aviso: { titulo: "Por qué pedimos «Claro» y no da lo mismo", texto: "Para el candado da igual. Pero si elegís oscuro, TODAS las pantallas de Ajustes que vienen después dejan de parecerse a los dibujos de esta guía, y el paso siguiente se vuelve mucho más difícil de seguir. El cliente lo cambia en dos toques cuando reciba el equipo." },
    ayuda: [p("Ya elegí oscuro sin querer", "No pasa nada, no hace falta empezar de nuevo. Se cambia en Ajustes, en «Pantalla». O seguí con la guía igual: los dibujos no van a coincidir del todo, pero los textos sí.")],
  },
  "oobe-navegacion": {
    pantalla: "oobe-navegacion",
    inicial: true,
    titulo: "Elegí cómo se navega y seguí",
    instruccion: "Elegí gestos o tres botones, lo que prefieras, y avanzá.",
    variantes: "Puede llamarse «Navegación del sistema», «Modo de navegación» o «Estilo de navegación».",
    queVaAPasar: "Es de las últimas pantallas del asistente.",
    ayuda: [p("¿Cuál conviene?", "Da igual para el candado. Si el cliente es mayor o viene de un teléfono viejo, los tres botones le suelen resultar más fáciles.")],
  },
  "oobe-region": {
    pantalla: "oobe-region",
    inicial: true,
    titulo: "Elegí el país y tocá «Siguiente»",
    instruccion: "Elegí tu país (el país donde se va a usar el teléfono) y avanzá.",
    variantes: "Solo Huawei y Honor preguntan esto en una pantalla aparte. Puede decir «Región» en vez de «País», y la lista es larguísima: está en orden alfabético.",
    queVaAPasar: "Se ajustan la hora, la moneda y el teclado. No afecta nada del candado.",
    ayuda: [p("¿Importa qué país elija?", "Para el candado, no. Poné el real igual, así la hora del teléfono queda bien y el cliente no tiene que corregirla.")],
  },
};
// The brand-account step: one pattern with the brand's word.
export function pasoCuentaDeMarca(marca: string): PasoAsistente {
  return {
    pantalla: "oobe-cuenta-marca",
    inicial: true,
    titulo: `NO inicies sesión con la cuenta ${marca}: tocá «Omitir»`,
    instruccion: `El teléfono te va a pedir AHORA una cuenta ${marca}. Es una pantalla distinta de la de Google, y hay que hacer lo mismo: no escribas nada y tocá «Omitir».`,
    variantes: "Puede decir «Saltar», «Ahora no» o «Continuar sin cuenta».",
    queVaAPasar: "Sigue al bloqueo de pantalla, y ya falta poco para la pantalla de inicio.",
    aviso: {
      titulo: "Son DOS pantallas de cuenta, no una",
      texto: `Mucha gente saltea bien la de Google, se relaja, y cae en esta. Cualquier cuenta puesta en el equipo hace fallar la instalación del candado, sea de Google o de ${marca}.`,
    },
    ayuda: ayudaCuentaDeMarca,
  };
}

// The same step on Huawei, where skipping hides inside a menu.
export function pasoCuentaHuawei(): PasoAsistente {
  const marca = "HUAWEI";
  return {
    pantalla: "oobe-cuenta-marca",
    inicial: true,
    titulo: `NO inicies sesión con tu ${marca} ID: buscá «Quizás más tarde»`,
    instruccion: `El teléfono te va a pedir AHORA una cuenta ${marca}. Acá NO hay un botón «Omitir» a la vista: tenés que tocar «¿No tenés una cuenta o olvidaste la contraseña?» abajo, y en el menú que se abre elegir «Quizás más tarde».`,
    variantes: "El menú puede decir «Maybe later» si el equipo todavía está en inglés. También puede aparecer «Más tarde» o «Ahora no».",
    queVaAPasar: "Sigue al bloqueo de pantalla, y ya falta poco para la pantalla de inicio.",
    aviso: {
      titulo: "En este teléfono esta es la ÚNICA pantalla de cuenta, y por eso es la peligrosa",
      texto: "Los Huawei nuevos no traen los servicios de Google, así que nunca te pidieron una cuenta de Google. Toda la atención va acá. Y encima es la más difícil de saltar de todas las marcas, porque el botón para no iniciar sesión está dentro de un menú.",
    },
    ayuda: [
      p(
        "No encuentro «Quizás más tarde» por ningún lado",
        `No es un botón suelto. Abajo del formulario hay un texto que dice «¿No tenés una ${marca} ID o olvidaste la contraseña?». Tocá ahí: se abre un menú con tres opciones y la última es «Quizás más tarde».`,
      ),
      ...ayudaCuentaDeMarca,
    ],
  };
}
