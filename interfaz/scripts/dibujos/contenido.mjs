// What each skin's settings screens list, in the skin's own words: the
// rows, their order and the row the guide points at (`obj`).
const f = (t, s, icono, extra = {}) => ({ t, ...(s ? { s } : {}), ...(icono ? { icono } : {}), ...extra });
const o = (t, s, icono, extra = {}) => f(t, s, icono, { ...extra, obj: true });

const I = {
  red: ["wifi", "i1"], bt: ["bluetooth", "i2"], apps: ["apps", "i3"], notif: ["campana", "i4"], bat: ["bateria", "i2"],
  disco: ["disco", "i1"], sonido: ["sonido", "i6"], pantalla: ["pantalla", "i5"], seguridad: ["candado", "i2"],
  ubicacion: ["ubicacion", "i6"], cuentas: ["llave", "i4"], sistema: ["engranaje", "i1"], info: ["info", "i1"],
  escudo: ["escudo", "i2"], nube: ["nube", "i6"], estrella: ["estrella", "i5"], actualizar: ["actualizar", "i3"],
  ayuda: ["ayuda", "i4"], codigo: ["codigo", "i5"], sim: ["sim", "i2"], enlace: ["enlace", "i3"], persona: ["persona", "i4"],
  mano: ["mano", "i3"], google: ["globo", "i1"], reloj: ["reloj", "i6"],
};

// The stock rows below the fold, shared by the near-stock skins.
const stockAbajo = (acerca, modelo, entre = []) => [
  {
    filas: [
      f("Pantalla", "Modo oscuro, tamaño de fuente", I.pantalla),
      f("Seguridad y privacidad", "Bloqueo de pantalla, desbloqueo", I.seguridad),
      f("Ubicación", "Activada · 3 apps tienen acceso", I.ubicacion),
      ...entre,
      f("Contraseñas y cuentas", "Contraseñas guardadas, autocompletar", I.cuentas),
      f("Bienestar digital", "Tiempo de uso, descanso", I.reloj),
      f("Google", "Servicios y preferencias", I.google),
      f("Sistema", "Idiomas, gestos, hora, copias", I.sistema),
      o(acerca, modelo, I.info),
    ],
  },
];

const stockAcerca = (modelo, extra = []) => [
  {
    filas: [
      f("Nombre del dispositivo", modelo),
      f("Número de teléfono", "Desconocido"),
      f("Información de emergencia"),
      f("Información legal"),
    ],
  },
  {
    titulo: "Dispositivo",
    filas: [
      ...extra,
      f("Versión de Android", "14"),
      f("Dirección IP", "192.168.0.27"),
      o("Número de compilación", "UP1A.231005.007"),
    ],
  },
];

const stockSistema = (fin, extra = []) => [
  {
    filas: [
      f("Idiomas", "Español (Latinoamérica)", I.google),
      f("Teclado", "Teclado en pantalla, herramientas", I.apps),
      f("Gestos", null, I.mano),
      f("Fecha y hora", "GMT-06:00", I.reloj),
      f("Copia de seguridad", "Desactivada", I.nube),
      ...extra,
      f("Opciones de restablecimiento", null, I.actualizar),
      f("Varios usuarios", "Sesión iniciada como Propietario", I.persona),
      o(fin, null, I.codigo),
      f("Actualización del sistema", "Actualizado a Android 14", I.actualizar),
    ],
  },
];

const stockDesarrollo = (usb, encabezado = "Usar Opciones para desarrolladores") => [
  { acento: true, filas: [f(encabezado, null, null, { sw: true, alto: 170 })] },
  {
    titulo: "Depuración",
    filas: [
      o(usb, "Modo de depuración cuando se conecta el USB", null, { sw: false }),
      f("Revocar autorizaciones de depuración USB"),
      f("Depuración inalámbrica", "Modo de depuración al conectar a Wi-Fi", null, { sw: false }),
      f("Atajo de informe de errores", null, null, { sw: false }),
    ],
  },
  {
    titulo: "Redes",
    filas: [f("Registro de Bluetooth HCI", null, null, { sw: false })],
  },
];

const stockCuentas = (titulo = "Contraseñas y cuentas") => ({
  titulo,
  lista: [
    { titulo: "Contraseñas", filas: [f("Servicio de autocompletar", "Google", I.cuentas)] },
    {
      titulo: "Cuentas de Propietario",
      filas: [o("cliente@gmail.com", "Google", I.google), f("Agregar cuenta", null, I.persona, { acento: true })],
    },
    { filas: [f("Sincronizar datos automáticamente", null, null, { sw: true })] },
  ],
});

const USB_STOCK = [
  { titulo: "USB controlado por", filas: [f("Dispositivo conectado", null, null, { radio: false }), f("Este dispositivo", null, null, { radio: true })] },
  {
    titulo: "Usar USB para",
    filas: [
      o("Transferencia de archivos / Android Auto", null, null, { radio: false }),
      f("Anclaje a red USB", null, null, { radio: false }),
      f("MIDI", null, null, { radio: false }),
      f("PTP", null, null, { radio: false }),
      f("Sin transferencia de datos", null, null, { radio: true }),
    ],
  },
];

const stock = (nombre, acerca, modelo, entre = [], extraSistema = []) => ({
  ajustes: "Ajustes",
  nombre,
  principal: { titulo: "Ajustes", raiz: true, lista: stockAbajo(acerca, modelo, entre) },
  acerca: { titulo: acerca, lista: stockAcerca(modelo) },
  sistema: { titulo: "Sistema", lista: stockSistema("Opciones para desarrolladores", extraSistema) },
  desarrollo: { titulo: "Opciones para desarrolladores", lista: stockDesarrollo("Depuración por USB") },
  usb: { titulo: "Preferencias de USB", lista: USB_STOCK },
  cuentas: stockCuentas(),
});

// Android One and BLU share the AOSP drawing of their common screens; their
// settings differ in the brand's own rows.
const ACERCA_NOKIA = [
  {
    filas: [f("Modelo y hardware", "Nokia XR20"), f("Número de teléfono", "Desconocido"), f("Información de emergencia"), f("Información legal")],
  },
  {
    titulo: "Dispositivo",
    filas: [f("Versión de Android", "14"), f("Dirección IP", "192.168.0.27"), f("Tiempo de actividad", "2:41:09"), o("Número de compilación", "00WW_3_390")],
  },
];

const ACERCA_BLU = [
  { filas: [f("Nombre del dispositivo", "BLU G73"), f("Número de teléfono", "Desconocido"), f("Información legal")] },
  {
    titulo: "Dispositivo",
    filas: [
      f("Versión de Android", "13"),
      f("Versión de banda base", "MOLY.LR12A.R3.MP"),
      f("Versión del kernel", "4.19.191"),
      o("Número de compilación", "BLU_G0390WW_V07"),
    ],
  },
];

const cartas = (...grupos) => grupos.map((filas) => ({ filas }));

export const CONTENIDO = {
  android: stock("Android", "Acerca del teléfono", "Teléfono Android"),
  nokia: {
    ...stock("Nokia", "Acerca del teléfono", "Nokia XR20"),
    acerca: { titulo: "Acerca del teléfono", lista: ACERCA_NOKIA },
    sistema: {
      titulo: "Sistema",
      lista: [
        {
          filas: [
            f("Idiomas y entrada", "Español (Latinoamérica)", I.google),
            f("Gestos", null, I.mano),
            f("Fecha y hora", "GMT-06:00", I.reloj),
            f("Copia de seguridad", "Desactivada", I.nube),
            f("Opciones de restablecimiento", null, I.actualizar),
            f("Varios usuarios", "Sesión iniciada como Propietario", I.persona),
            o("Opciones de desarrollador", null, I.codigo),
            f("Actualización del sistema", "Actualizado a Android 14", I.actualizar),
          ],
        },
      ],
    },
    desarrollo: { titulo: "Opciones de desarrollador", lista: stockDesarrollo("Depuración por USB") },
  },
  blu: {
    ...stock("BLU", "Acerca del dispositivo", "BLU G73"),
    acerca: { titulo: "Acerca del dispositivo", lista: ACERCA_BLU },
    sistema: {
      titulo: "Sistema",
      lista: stockSistema("Opciones de desarrollador", [f("Ajustes de privacidad de BLU", null, I.escudo)]),
    },
    desarrollo: { titulo: "Opciones de desarrollador", lista: stockDesarrollo("Depuración por USB") },
  },
  myux: {
    ...stock("Motorola", "Acerca del teléfono", "moto g54 5G", [f("Moto Secure", "Protección del teléfono", I.escudo)]),
    sistema: { titulo: "Sistema", lista: stockSistema("Opciones de desarrollador") },
  },
  oneui6: oneui("Galaxy A54 5G", false),
  oneui7: oneui("Galaxy A56 5G", true),
  hyperos: {
    ajustes: "Configuración",
    nombre: "Xiaomi",
    principal: {
      titulo: "Configuración",
      raiz: true,
      lista: [
        { filas: [o("Acerca del teléfono", null, I.info, { v: "OS1.0" }), f("Estado de seguridad", null, I.escudo)] },
        {
          filas: [
            f("Tarjetas SIM y redes móviles", null, I.sim),
            f("Wi-Fi", null, I.red, { v: "Negocio" }),
            f("Bluetooth", null, I.bt, { v: "Desactivado" }),
            f("Conexión y uso compartido", null, I.enlace),
          ],
        },
        {
          filas: [
            f("Pantalla siempre activa y Bloqueo", null, I.seguridad),
            f("Pantalla", null, I.pantalla),
            f("Sonido y vibración", null, I.sonido),
            f("Notificaciones y Centro de control", null, I.notif),
          ],
        },
      ],
    },
    acerca: {
      titulo: "Acerca del teléfono",
      arriba: "hyperos",
      lista: [
        {
          filas: [
            f("Nombre del dispositivo", null, null, { v: "Redmi Note 13" }),
            o("Versión del sistema operativo", null, null, { v: "OS1.0.6.0" }),
            f("Modelo", null, null, { v: "23124RA7EO" }),
            f("Versión de Android", null, null, { v: "14 UKQ1" }),
            f("Especificaciones completas"),
          ],
        },
      ],
    },
    adicional: {
      titulo: "Configuración",
      raiz: true,
      buscar: "Buscar ajustes",
      lista: [
        { filas: [f("Aplicaciones", null, I.apps), f("Configuración adicional", null, I.sistema, { obj: true })] },
        { filas: [f("Bienestar digital", null, I.reloj), f("Funciones especiales", null, I.estrella)] },
        { filas: [f("Cuenta Mi", null, I.persona, { v: "Sin sesión" }), f("Google", null, I.google), f("Cuentas y sincronización", null, I.nube)] },
        { filas: [f("Privacidad", null, I.escudo), f("Ubicación", null, I.ubicacion)] },
      ],
    },
    sistema: {
      titulo: "Configuración adicional",
      lista: cartas(
        [f("Fecha y hora"), f("Idiomas"), f("Región", null, null, { v: "Honduras" })],
        [f("Accesibilidad"), f("Atajos de botones"), f("Copia de seguridad y restauración")],
        [f("Cuentas y sincronización")],
        [o("Opciones para desarrolladores"), f("Servicio de impresión")],
      ),
    },
    desarrollo: {
      titulo: "Opciones para desarrolladores",
      lista: [
        { filas: [f("Opciones para desarrolladores", null, null, { sw: true })] },
        {
          titulo: "Depuración",
          filas: [
            o("Depuración por USB", "Modo de depuración al conectar el USB", null, { sw: false }),
            f("Revocar autorizaciones de depuración USB"),
            o("Instalar vía USB", "Permitir instalar apps por USB", null, { sw: false }),
            f("Instalar vía USB", "Ajustes de instalación", null, { flecha: true }),
            o("Depuración USB (ajustes de seguridad)", "Permitir cambiar permisos por USB", null, { sw: false }),
          ],
        },
      ],
    },
    usb: { titulo: "Preferencias de USB", lista: USB_STOCK },
    cuentas: {
      titulo: "Cuentas y sincronización",
      lista: [
        { filas: [f("Sincronización automática", null, null, { sw: true })] },
        { titulo: "Cuentas", filas: [o("Google", "cliente@gmail.com", I.google), f("Agregar cuenta", null, I.persona)] },
      ],
    },
  },
  hios: {
    ...tarjetas("Tecno", "Mi teléfono", "TECNO SPARK 20", [
      [f("Batería", "100%", I.bat), f("Almacenamiento", null, I.disco)],
      [f("Seguridad", null, I.seguridad), f("Privacidad", null, I.escudo), f("Ubicación", null, I.ubicacion)],
      [f("Ajustes especiales", null, I.estrella), f("Cuentas", null, I.cuentas)],
    ]),
    desarrollo: {
      titulo: "Opciones de desarrollador",
      lista: [
        { filas: [f("Opciones de desarrollador", null, null, { sw: true })] },
        {
          titulo: "Depuración",
          filas: [
            o("Depuración USB", "Modo de depuración al conectar el USB", null, { sw: false }),
            o("Instalar vía USB", "Permitir instalar apps por USB", null, { sw: false }),
            o("Depuración USB (Ajustes de seguridad)", "Permitir cambiar permisos por USB", null, { sw: false }),
            f("Revocar autorizaciones de depuración USB"),
          ],
        },
      ],
    },
  },
  emui: huawei("HUAWEI", "Opciones de desarrollador", [
    [f("Seguridad", null, I.seguridad), f("Privacidad", null, I.escudo), f("Ubicación", null, I.ubicacion)],
    [f("Asistencia inteligente", null, I.estrella), f("Accesibilidad", null, I.mano)],
    [f("Usuarios y cuentas", null, I.persona), f("HMS Core", null, I.apps)],
  ], "Versión de EMUI"),
  magicos: huawei("HONOR", "Opciones del desarrollador", [
    [f("Seguridad", null, I.seguridad), f("Privacidad", null, I.escudo)],
    [f("Asistencia inteligente", null, I.estrella), f("Accesibilidad", null, I.mano)],
    [f("Usuarios y cuentas", null, I.persona)],
  ], "Versión de MagicOS", [f("Google", null, I.google)]),
  alcatel: {
    ...tarjetas("Alcatel", "Acerca del teléfono", "Alcatel 1V", [
      [f("Batería", null, I.bat), f("Almacenamiento", null, I.disco)],
      [f("Seguridad y biometría", null, I.seguridad), f("Ubicación", null, I.ubicacion)],
      [f("Cuentas", null, I.cuentas), f("Google", null, I.google)],
    ]),
    acerca: {
      titulo: "Acerca del teléfono",
      arriba: "recuadros",
      recuadros: [["Tipo de modelo", "5007G"], ["Memoria", "3 GB"], ["Batería", "4000 mAh"]],
      lista: cartas([f("Nombre del dispositivo", null, null, { v: "Alcatel 1V" }), f("Versión de Android", null, null, { v: "13" }), f("Información legal"), o("Número de compilación", null, null, { v: "01001_5007G" })]),
    },
    desarrollo: { titulo: "Opciones de desarrollador", lista: tarjetasDesarrollo("Depuración por USB", "Usar opciones de desarrollador") },
  },
  myos: {
    ...tarjetas("ZTE", "Acerca del teléfono", "ZTE Blade A75", [
      [f("Batería", null, I.bat), f("Almacenamiento", null, I.disco)],
      [f("Seguridad", null, I.seguridad), f("Privacidad", null, I.escudo)],
      [f("Cuentas", null, I.cuentas), f("Google", null, I.google)],
    ], [f("Descargas", null, I.disco), f("Cambiar de teléfono", null, I.enlace)]),
    acerca: {
      titulo: "Acerca del teléfono",
      arriba: "recuadros",
      recuadros: [["Memoria", "4 GB"], ["Almacenamiento", "128 GB"]],
      lista: cartas([f("Nombre del dispositivo", null, null, { v: "ZTE Blade A75" }), f("Versión de Android", null, null, { v: "14" }), f("Información legal"), o("Número de compilación", null, null, { v: "MyOS15.0.4" })]),
    },
    desarrollo: { titulo: "Opciones de desarrollador", lista: tarjetasDesarrollo("Depuración USB", "Usar opciones de desarrollador") },
  },
};

function tarjetasDesarrollo(usb, general) {
  return [
    { filas: [f(general, null, null, { sw: true })] },
    {
      titulo: "Depuración",
      filas: [
        o(usb, "Modo de depuración al conectar el USB", null, { sw: false }),
        f("Revocar autorizaciones de depuración USB"),
        f("Depuración inalámbrica", null, null, { sw: false }),
      ],
    },
  ];
}

// The card-styled near-stock skins (Tecno, Alcatel, ZTE).
function tarjetas(nombre, acerca, modelo, grupos, extraSistema = []) {
  return {
    ajustes: "Ajustes",
    nombre,
    principal: { titulo: "Ajustes", raiz: true, lista: cartas(...grupos, [f("Sistema", null, I.sistema), o(acerca, modelo, I.info)]) },
    acerca: { titulo: acerca, lista: cartas([f("Nombre del dispositivo", null, null, { v: modelo }), f("Versión de Android", null, null, { v: "14" }), f("Información legal")], [f("Estado"), o("Número de compilación", null, null, { v: "HiOS 14.0.0" })]) },
    sistema: {
      titulo: "Sistema",
      lista: cartas(
        [f("Idiomas y entrada"), f("Fecha y hora"), ...extraSistema],
        [f("Copia de seguridad"), f("Restablecer")],
        [o("Opciones de desarrollador"), f("Actualización del sistema")],
      ),
    },
    desarrollo: { titulo: "Opciones de desarrollador", lista: tarjetasDesarrollo("Depuración por USB", "Opciones de desarrollador") },
    usb: {
      titulo: "Preferencias de USB",
      lista: cartas(
        [o("Transferencia de archivos", null, null, { radio: false }), f("Anclaje a red USB", null, null, { radio: false }), f("MIDI", null, null, { radio: false }), f("PTP", null, null, { radio: false }), f("Solo cargar", null, null, { radio: true })],
      ),
    },
    cuentas: {
      titulo: "Cuentas",
      lista: [
        { filas: [o("Google", "cliente@gmail.com", I.google), f("Agregar cuenta", null, I.persona)] },
        { filas: [f("Sincronizar datos automáticamente", null, null, { sw: true })] },
      ],
    },
  };
}

// Huawei and Honor: developer options inside "Sistema y actualizaciones".
function huawei(nombre, desarrollador, grupos, version, sobreSistema = []) {
  return {
    ajustes: "Ajustes",
    nombre,
    principal: {
      titulo: "Ajustes",
      raiz: true,
      lista: cartas(...grupos, [...sobreSistema, f("Sistema y actualizaciones", null, I.sistema), o("Acerca del teléfono", null, I.info)]),
    },
    acerca: {
      titulo: "Acerca del teléfono",
      lista: cartas(
        [f("Nombre del dispositivo", null, null, { v: `${nombre} X8` }), f("Modelo", null, null, { v: "TFY-LX3" })],
        [o("Número de compilación", null, null, { v: "7.1.0.132" }), f(version, null, null, { v: "7.1.0" }), f("Versión de Android", null, null, { v: "12" })],
        [f("IMEI"), f("Estado")],
      ),
    },
    sistema: {
      titulo: "Sistema y actualizaciones",
      lista: cartas(
        [f("Idioma y entrada"), f("Fecha y hora"), f("Phone Clone")],
        [f("Copia de seguridad y restauración"), f("Restablecer"), f("Actualización de software")],
        [o(desarrollador), f("Experiencia del usuario")],
      ),
    },
    desarrollo: {
      titulo: desarrollador,
      lista: [
        { filas: [f(desarrollador, null, null, { sw: true })] },
        {
          titulo: "Depuración",
          filas: [
            o("Depuración USB", "Modo de depuración cuando el USB esté conectado", null, { sw: false }),
            f("Revocar autorizaciones de depuración USB"),
            f("Depurar solo en modo de carga", null, null, { sw: false }),
          ],
        },
      ],
    },
    usb: {
      titulo: "Conexión USB",
      lista: cartas([o("Transferir archivos", null, null, { radio: false }), f("Transferir fotos", null, null, { radio: false }), f("MIDI", null, null, { radio: false }), f("Solo cargar", null, null, { radio: true })]),
    },
    cuentas: {
      titulo: "Cuentas",
      lista: [
        { filas: [o("Google", "cliente@gmail.com", I.google), f("Agregar cuenta", null, I.persona)] },
        { filas: [f("Sincronización automática de datos", null, null, { sw: true })] },
      ],
    },
  };
}

function oneui(modelo, siete) {
  return {
    ajustes: "Ajustes",
    nombre: "Samsung",
    principal: {
      titulo: "Ajustes",
      raiz: true,
      lista: cartas(
        [f("Cuentas y copia de seguridad", "Administrar cuentas · Smart Switch", I.cuentas), f("Google", "Servicios de Google", I.google)],
        [f("Funciones avanzadas", "Android Auto · Modos", I.estrella), f("Bienestar digital y control parental", null, I.reloj)],
        [f("Aplicaciones", "Apps predeterminadas", I.apps), f("Administración general", "Idioma y teclado · Fecha y hora", I.sistema), f("Accesibilidad", null, I.mano)],
        [f("Actualización de software", "Descargar e instalar", I.actualizar), o("Acerca del teléfono", "Estado · Información legal · Nombre", I.info)],
      ),
    },
    acerca: {
      titulo: "Acerca del teléfono",
      arriba: "oneui",
      modelo,
      lista: cartas(
        [f("Número de teléfono", "Desconocido"), f("Número de modelo", siete ? "SM-A566E" : "SM-A546E"), f("Número de serie", "R58N123ABC")],
        [f("Información de estado", "SIM, IMEI, dirección IP"), f("Información legal"), o("Información del software", "One UI, Android, banda base, kernel"), f("Información de la batería")],
      ),
    },
    software: {
      titulo: "Información del software",
      lista: cartas(
        [f("Versión de One UI", siete ? "7.0" : "6.1"), f("Versión de Android", siete ? "15" : "14"), f("Versión de banda base", "A546EXXU9CXK2")],
        [f("Versión del kernel", "5.10.198"), o("Número de compilación", siete ? "AP3A.240905.015" : "UP1A.231005.007"), f("Versión de Knox", "Knox 3.10")],
      ),
    },
    sistema: {
      titulo: "Ajustes",
      raiz: true,
      lista: cartas(
        [f("Aplicaciones", "Apps predeterminadas", I.apps), f("Administración general", "Idioma y teclado · Fecha y hora", I.sistema), f("Accesibilidad", null, I.mano)],
        [f("Actualización de software", "Descargar e instalar", I.actualizar), f("Consejos y ayuda", null, I.ayuda), f("Acerca del teléfono", "Estado · Información legal", I.info)],
        [o("Opciones de desarrollador", null, I.codigo)],
      ),
    },
    desarrollo: {
      titulo: "Opciones de desarrollador",
      lista: [
        { acento: true, filas: [f("Activado", null, null, { sw: true })] },
        {
          titulo: "Depuración",
          filas: [
            o("Depuración USB", "Modo de depuración al conectar el USB", null, { sw: false }),
            f("Revocar autorizaciones de depuración USB"),
            f("Depuración inalámbrica", null, null, { sw: false }),
          ],
        },
      ],
    },
    seguridad: siete
      ? {
          titulo: "Seguridad y privacidad",
          lista: cartas(
            [f("Bloqueo y datos biométricos", null, I.seguridad), f("Cuentas", null, I.cuentas)],
            [f("Buscar mi móvil", null, I.ubicacion), f("Carpeta segura", null, I.escudo)],
            [f("Privacidad", null, I.mano), f("Permisos", null, I.apps)],
            [o("Ajustes de seguridad adicionales", null, I.codigo)],
          ),
        }
      : {
          titulo: "Seguridad y privacidad",
          lista: cartas(
            [f("Bloqueo y datos biométricos", null, I.seguridad), f("Cuentas", null, I.cuentas)],
            [o("Bloqueador automático", "Protección contra apps no oficiales", I.escudo, { sw: true })],
            [f("Buscar mi móvil", null, I.ubicacion), f("Carpeta segura", null, I.escudo)],
            [f("Privacidad", null, I.mano), f("Permisos", null, I.apps)],
          ),
        },
    bloqueador: {
      titulo: "Bloqueador automático",
      lista: [
        { acento: true, filas: [o("Activado", null, null, { sw: true, alto: 170 })] },
        {
          filas: [
            f("Bloquear apps de fuentes no autorizadas", null, null, { sw: true }),
            f("Buscar malware en apps", null, null, { sw: true }),
            f("Bloquear comandos por cable USB", null, null, { sw: true }),
          ],
        },
      ],
    },
    usb: {
      titulo: "Preferencias de USB",
      lista: cartas(
        [f("Dispositivo conectado", null, null, { radio: false }), f("Este dispositivo", null, null, { radio: true })],
        [o("Transferir archivos / Android Auto", null, null, { radio: false }), f("Transferir imágenes", null, null, { radio: false }), f("Anclaje a red USB", null, null, { radio: false }), f("Solo cargar teléfono", null, null, { radio: true })],
      ),
    },
    cuentas: {
      titulo: "Administrar cuentas",
      lista: [
        { filas: [o("Google", "cliente@gmail.com", I.google), f("Agregar cuenta", null, I.persona)] },
        { filas: [f("Sincronización automática de datos", null, null, { sw: true })] },
      ],
    },
  };
}
