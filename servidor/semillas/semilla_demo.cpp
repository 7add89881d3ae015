/*
 * Builds the demo seed: two businesses, both flagged for a demo portfolio, and six staff accounts
 * with roles, one of them holding roles in both businesses. The text is parsed, passed through
 * con_flota_demo, then dumped and read again with leer_semilla.
 */
#include "semilla.hpp"
#include "semilla_equipos.hpp"

// Demonstration data only: these accounts exist in the stand-in and nowhere
// else (listed in servidor/README.md).
json semilla_demo() {
  // Each user's negocios entry names a business by the id given under negocios, with the role held
  // there.
  static const char* const TEXTO = R"json({
  "negocios": [
    {"id": "6650a1b2c3d4e5f601000001", "nombre": "Celulares La Esperanza", "pais": "HN",
     "telefono": "+504 2233-4455", "direccion": "Barrio El Centro, Comayagüela",
     "documentoFiscal": "08019012345678", "correoVerificado": true, "carteraDemo": true},
    {"id": "6650a1b2c3d4e5f601000002", "nombre": "Tecno Crédito Santa Ana", "pais": "SV",
     "telefono": "+503 2441-0000", "correoVerificado": true, "carteraDemo": true}
  ],
  "usuarios": [
    {"id": "6650a1b2c3d4e5f602000001", "nombre": "Marta Duarte", "correo": "duena@demo.example",
     "clave": "demo-1234", "negocios": [{"id": "6650a1b2c3d4e5f601000001", "rol": "DUENO"}]},
    {"id": "6650a1b2c3d4e5f602000002", "nombre": "Óscar Ramos", "correo": "admin@demo.example",
     "clave": "demo-1234", "negocios": [{"id": "6650a1b2c3d4e5f601000001", "rol": "ADMIN"}]},
    {"id": "6650a1b2c3d4e5f602000003", "nombre": "Lucía Paz", "correo": "vendedor@demo.example",
     "clave": "demo-1234", "negocios": [{"id": "6650a1b2c3d4e5f601000001", "rol": "VENDEDOR"}]},
    {"id": "6650a1b2c3d4e5f602000004", "nombre": "Kevin Mejía", "correo": "cobrador@demo.example",
     "clave": "demo-1234", "negocios": [{"id": "6650a1b2c3d4e5f601000001", "rol": "COBRADOR"}]},
    {"id": "6650a1b2c3d4e5f602000005", "nombre": "Jorge Alvarado", "correo": "dueno2@demo.example",
     "clave": "demo-1234", "negocios": [{"id": "6650a1b2c3d4e5f601000002", "rol": "DUENO"}]},
    {"id": "6650a1b2c3d4e5f602000006", "nombre": "Ana Castillo", "correo": "ambos@demo.example",
     "clave": "demo-1234", "negocios": [{"id": "6650a1b2c3d4e5f601000001", "rol": "VENDEDOR"},
                                        {"id": "6650a1b2c3d4e5f601000002", "rol": "ADMIN"}]}
  ],
  "actualizaciones": []
})json";
  // Reading the dumped text with leer_semilla puts the result through the same reading as a seed
  // given as text.
  return *leer_semilla(volcar(con_flota_demo(*leer_json(TEXTO))));
}
